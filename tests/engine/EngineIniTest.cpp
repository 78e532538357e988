/*
 * Tests the engine's settings-file layer, both through the engine calls and through IniFile
 * directly, against a file in a fresh temporary folder that SetUp makes the program path. Write
 * and Read give raw byte access to app.ini, so tests compare exact file contents, line endings
 * included. The engine only reads or writes the file once ENGINE_INIFILE names it. The first test
 * checks that before then, reads give their defaults and a set creates no file. Other tests cover
 * hand-written files, an unreadable file, a write killed midway, and FIFOs that must be refused
 * without blocking.
 */
#include "EngineFixture.h"

#include "engine/IniFile.h"
#include "tests/support/FifoFile.h"
#include "tests/support/KillDuring.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

class EngineIniTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array rather
        // than a literal; every test gets a folder of its own.
        char pattern[] = "/tmp/engine-ini-XXXXXX";
        folder = mkdtemp(pattern);
        // The trailing slash lets file names be appended directly, and the engine receives the
        // program path in that form.
        folder += "/";
        engine->System_SetStateString(ENGINE_APPPATH, folder.c_str());
    }

    void Write(const std::string& text)
    {
        // Binary mode keeps "\r\n" exactly as given, so tests can feed files with Windows line
        // endings; any earlier contents are replaced.
        std::ofstream file(folder + "app.ini", std::ios::binary);
        file << text;
    }

    std::string Read()
    {
        std::ifstream file(folder + "app.ini", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string folder;
};

TEST_F(EngineIniTest, WithoutAnIniFileReadsGiveDefaultsAndWritesDoNothing)
{
    const char* fallback = "EN";
    const char* result = engine->Ini_GetString("SYSTEM", "Language", fallback);
    EXPECT_STREQ(result, "EN");
    EXPECT_NE(result, fallback); // copied into the engine's buffer
    EXPECT_EQ(engine->Ini_GetInt("SYSTEM", "Windowed", 7), 7);
    EXPECT_FLOAT_EQ(engine->Ini_GetFloat("SYSTEM", "Gamma", 1.5f), 1.5f);
    engine->Ini_SetInt("SYSTEM", "Windowed", 1);
    struct stat info;
    // A failing stat means the set call, made with no ini file name configured, created no file.
    EXPECT_NE(stat((folder + "app.ini").c_str(), &info), 0);
}

TEST_F(EngineIniTest, ValuesWrittenAreReadBack)
{
    engine->System_SetStateString(ENGINE_INIFILE, "app.ini");
    engine->Ini_SetInt("SYSTEM", "Windowed", 1);
    engine->Ini_SetFloat("SYSTEM", "Gamma", 2.25f);
    engine->Ini_SetString("SYSTEM", "Language", "DE");
    engine->Ini_SetString("Audio", "Device", "default");
    // The expected layout has sections in the order they were first written, a blank line before
    // each later section, and floats in six-decimal form (2.25f becomes "2.250000").
    EXPECT_EQ(Read(), "[SYSTEM]\nWindowed=1\nGamma=2.250000\nLanguage=DE\n\n[Audio]\nDevice=default\n");
    EXPECT_EQ(engine->Ini_GetInt("system", "windowed", 0), 1); // names ignore case
    EXPECT_FLOAT_EQ(engine->Ini_GetFloat("SYSTEM", "Gamma", 0.0f), 2.25f);
    EXPECT_STREQ(engine->Ini_GetString("SYSTEM", "Language", "EN"), "DE");
    EXPECT_STREQ(engine->Ini_GetString("Audio", "Language", "EN"), "EN"); // other section

    engine->Ini_SetInt("SYSTEM", "Windowed", 0); // replaced in place
    // Only the value changes, and the key order and blank line stay, so the whole file is compared
    // again.
    EXPECT_EQ(Read(), "[SYSTEM]\nWindowed=0\nGamma=2.250000\nLanguage=DE\n\n[Audio]\nDevice=default\n");
}

TEST_F(EngineIniTest, HandWrittenFilesAreReadAndKeptWhenAValueIsAdded)
{
    // The file mixes a comment line, CRLF endings, spaces around the section name, key and value,
    // a quoted value, an empty value and an '=' inside a value.
    Write("; settings\r\n[ System ]\r\n  Language = \"FR\"  \r\nEmpty=\r\nName=x=y\r\n\r\n[Other]\r\nKey=1\r\n");
    engine->System_SetStateString(ENGINE_INIFILE, "app.ini");
    // "[ System ]" is found as "SYSTEM", so section names are trimmed and compared ignoring case,
    // and the quotes around the value are dropped.
    EXPECT_STREQ(engine->Ini_GetString("SYSTEM", "Language", "EN"), "FR");
    EXPECT_STREQ(engine->Ini_GetString("SYSTEM", "Empty", "EN"), "");
    EXPECT_EQ(engine->Ini_GetInt("SYSTEM", "Empty", 5), 5); // nothing read: the default
    // Only the first '=' splits the key from the value.
    EXPECT_STREQ(engine->Ini_GetString("SYSTEM", "Name", ""), "x=y");
    // The comment line "; settings" yields no key, so the default comes back.
    EXPECT_STREQ(engine->Ini_GetString("SYSTEM", "settings", "none"), "none");

    engine->Ini_SetInt("SYSTEM", "Windowed", 1);
    // The new key is placed at the end of its section, before the blank line ahead of [Other]; the
    // other lines keep their spacing and quotes, while CRLF becomes LF.
    EXPECT_EQ(Read(), "; settings\n[ System ]\n  Language = \"FR\"  \nEmpty=\nName=x=y\nWindowed=1\n"
                      "\n[Other]\nKey=1\n");
    EXPECT_EQ(engine->Ini_GetInt("Other", "Key", 0), 1);
}

TEST_F(EngineIniTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    const std::string original = "[SYSTEM]\nLanguage=FR\nWindowed=1\n";
    Write(original);
    const std::string path = folder + "app.ini";
    // Writable but not readable for its owner; root reads anything, so the
    // write is made as an ordinary user who owns the file.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0711), 0); // the user may reach the file
    }
    // The write runs in a forked child so that dropping to the other user affects only that
    // process. The exit code carries the result: 0 if Write returned false, 1 if it claimed
    // success, 2 if the ids could not be changed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        _exit(IniFile::Write(path, "SYSTEM", "Gamma", "2") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reports failure";
    // Read permission is restored so that Read can check that the failed write left the bytes
    // untouched.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(Read(), original);
}

TEST_F(EngineIniTest, AKilledWriteLeavesTheOldFileOrTheNewNeverACutOne)
{
    // A file large enough that a write can be cut in the middle.
    std::string body = "[SYSTEM]\nGamma=1\n[KEYS]\n";
    // 50000 lines make a file of hundreds of kilobytes, so a write takes long enough to be
    // interrupted.
    for (int i = 0; i < 50000; ++i)
        body += "Key" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
    Write(body);
    const std::string path = folder + "app.ini";
    std::string other = body;
    // "Gamma=1" is 7 characters long; other is the same file with only that value changed, the one
    // other complete state a write can leave.
    other.replace(other.find("Gamma=1"), 7, "Gamma=2");
    // Successive writes alternate between "1" and "2", so each write really changes the file;
    // after every interruption the check requires one of the two whole versions.
    testsupport::KillDuring(
        40, 500,
        [&](int i) { IniFile::Write(path, "SYSTEM", "Gamma", i % 2 ? "1" : "2"); },
        [&] {
            const std::string left = Read();
            ASSERT_TRUE(left == body || left == other) << "a file of " << left.size() << " bytes";
        });
}

TEST_F(EngineIniTest, FifosAreRefusedAtOnce)
{
    // Opening a FIFO for reading would wait for a writer; the checks at the end expect no reader
    // to be stuck on either pipe.
    testsupport::FifoFile ini(folder + "fifo.ini");
    testsupport::FifoFile resource(folder + "fifo.dat");
    std::string value = "untouched";
    EXPECT_FALSE(IniFile::Read(folder + "fifo.ini", "SYSTEM", "Language", value));
    // A refused read leaves the output argument as it was.
    EXPECT_EQ(value, "untouched");
    EXPECT_FALSE(IniFile::Write(folder + "fifo.ini", "SYSTEM", "Language", "FR"));
    uint32_t size = 7;
    // Resource_Load refuses a FIFO as well and returns null.
    EXPECT_EQ(engine->Resource_Load("fifo.dat", &size), nullptr);
    EXPECT_FALSE(ini.ReaderBlocked());
    EXPECT_FALSE(resource.ReaderBlocked());
}

} // namespace

#include "foundation/FileReader.h"
#include "foundation/FileSystem.h"
#include "foundation/FileWriter.h"
#include "tests/foundation/FileTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testfiles::Bytes;
using testfiles::ReadFile;

// This program is linked with the rename and flock calls wrapped (see
// tests/CMakeLists.txt): each goes through a hook that a test may set, to act
// at that very moment as another running copy of the game could.
extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_flock(int fd, int operation);

namespace {

// Each runs once, right before the next call of its kind.
std::function<void()> beforeRename;
std::function<void()> beforeTryLock; // a lock that does not wait: a clean-up's

void RunOnce(std::function<void()>& hook)
{
    if (!hook)
        return;
    const std::function<void()> run = std::move(hook);
    hook = nullptr;
    run();
}

} // namespace

extern "C" int __wrap_rename(const char* from, const char* to)
{
    RunOnce(beforeRename);
    return __real_rename(from, to);
}

extern "C" int __wrap_flock(int fd, int operation)
{
    if (operation & LOCK_NB)
        RunOnce(beforeTryLock);
    return __real_flock(fd, operation);
}

namespace {

class FileWriterTest : public testing::Test {
protected:
    FileWriterTest() { files_.SetBasePath(folder_.path()); }
    ~FileWriterTest() override
    {
        beforeRename = nullptr;
        beforeTryLock = nullptr;
    }

    // Writes a profile the way the save-profile script functions do.
    void WriteProfile(const std::string& name, const std::function<void(ph::IOutputStream&)>& fields)
    {
        ph::Pointer<ph::FileWriter> writer = files_.OpenWrite(folder_ / name, true);
        writer->SetCheckSum(true);
        fields(*writer);
    }

    std::vector<std::string> FolderEntries()
    {
        std::vector<std::string> names;
        DIR* dir = opendir(folder_.path().c_str());
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }

    testfiles::TempFolder folder_;
    ph::FileSystem files_;
};

} // namespace

TEST_F(FileWriterTest, ProfileHasTheExactBytesAndReadsBack)
{
    WriteProfile("profile.sav", [](ph::IOutputStream& out) {
        EXPECT_TRUE(out.WriteString("hello"));
        EXPECT_TRUE(out.WriteNumber(1.5f));
    });
    EXPECT_EQ(ReadFile(folder_ / "profile.sav"),
              Bytes({0x05, 0x00, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o', 0x00, 0x00, 0xC0, 0x3F,
                     0xAD, 0x8B, 0x35, 0x38}));

    ph::Pointer<ph::IInputStream> in = files_.OpenRead(folder_ / "profile.sav", true);
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->testCheckSum());
    std::string text;
    float number = 0;
    EXPECT_TRUE(ph::IInputStream::ReadString(in.Get(), text));
    EXPECT_TRUE(in->ReadNumber(number));
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(number, 1.5f);
}

TEST_F(FileWriterTest, FieldLayouts)
{
    const struct {
        const char* what;
        std::function<void(ph::IOutputStream&)> write;
        std::string bytes;
    } cases[] = {
        {"pair", [](ph::IOutputStream& out) { out.SerializePair("ab", -2.0f); },
         Bytes({2, 0, 0, 0, 'a', 'b', 0x00, 0x00, 0x00, 0xC0})},
        {"string then number", [](ph::IOutputStream& out) {
             out.WriteString("ab");
             out.WriteNumber(-2.0f);
         },
         Bytes({2, 0, 0, 0, 'a', 'b', 0x00, 0x00, 0x00, 0xC0})},
        {"empty string", [](ph::IOutputStream& out) { out.WriteString(""); }, Bytes({0, 0, 0, 0})},
        {"text cut at its first zero byte",
         [](ph::IOutputStream& out) { out.WriteString(std::string("a\0b", 3)); },
         Bytes({1, 0, 0, 0, 'a'})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the checksum flag there is no trailer.
        c.write(*files_.OpenWrite("fields", false));
        EXPECT_EQ(ReadFile(folder_ / "fields"), c.bytes);
    }
}

TEST_F(FileWriterTest, EmptyProfileStaysEmptyAndPasses)
{
    WriteProfile("empty.sav", [](ph::IOutputStream&) {});
    ASSERT_TRUE(testfiles::FileExists(folder_ / "empty.sav"));
    EXPECT_EQ(ReadFile(folder_ / "empty.sav"), "");
    EXPECT_TRUE(files_.OpenRead("empty.sav", false)->testCheckSum());
}

TEST_F(FileWriterTest, TargetKeepsItsOldContentsUntilTheWriterEnds)
{
    testfiles::WriteFile(folder_ / "profile.sav", "old progress");
    {
        ph::Pointer<ph::FileWriter> writer = files_.OpenWrite("profile.sav", false);
        writer->SetCheckSum(true);
        writer->WriteString("new progress");
        EXPECT_EQ(ReadFile(folder_ / "profile.sav"), "old progress");
    }
    EXPECT_EQ(ReadFile(folder_ / "profile.sav").size(), 4u + 12u + 4u);
    EXPECT_TRUE(files_.OpenRead("profile.sav", false)->testCheckSum());
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"profile.sav"}) << "no temporary file left";
}

TEST_F(FileWriterTest, KilledSaveLeavesTheOldFileIntact)
{
    testfiles::WriteFile(folder_ / "profile.sav", "old progress");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies in the middle of the save: the writer never ends.
        ph::Pointer<ph::FileWriter> writer = files_.OpenWrite("profile.sav", false);
        writer->SetCheckSum(true);
        writer->WriteString(std::string(100000, 'x'));
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(ReadFile(folder_ / "profile.sav"), "old progress");
    ASSERT_EQ(FolderEntries().size(), 2u) << "the dead writer's temporary file";

    // The next save of that file clears what the dead writer left, but not
    // the temporary file of a writer still at work, nor those of other files.
    testfiles::WriteFile(folder_ / "other.sav.tmp-AbC123", "another file's");
    ph::Pointer<ph::FileWriter> working = files_.OpenWrite("profile.sav", false);
    working->WriteString("first");
    const std::vector<std::string> whileWorking = FolderEntries();
    EXPECT_EQ(whileWorking.size(), 3u);
    {
        ph::Pointer<ph::FileWriter> second = files_.OpenWrite("profile.sav", false);
        second->WriteString("second");
        EXPECT_EQ(FolderEntries().size(), 4u) << "both writers' temporary files";
    }
    working->WriteString(" and more");
    working.Reset();
    EXPECT_EQ(ReadFile(folder_ / "profile.sav"), Bytes({5, 0, 0, 0}) + "first" +
                                                     Bytes({9, 0, 0, 0}) + " and more");
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"other.sav.tmp-AbC123", "profile.sav"}));
}

// The clean-up before a save removes only what a dead writer left: an
// unlocked regular file of the temporary shape. Nothing else of a similar
// name is opened or removed; opening a FIFO would wait for good.
TEST_F(FileWriterTest, CleanUpLeavesEverythingButAbandonedTemporariesAlone)
{
    testfiles::WriteFile(folder_ / "target", "linked to");
    const std::vector<std::string> leftAlone = {
        "profile.sav.tmp-Fifo01", // a FIFO nobody writes to
        "profile.sav.tmp-Dir001", // a folder
        "profile.sav.tmp-Link01", // a link to a regular file
        "profile.sav.tmp-ab_d12", // not six letters or digits
        "profile.sav.tmp-abcd1",  // five
        "profile.sav.tmp-abcd123",
    };
    ASSERT_EQ(mkfifo((folder_ / leftAlone[0]).c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder_ / leftAlone[1]).c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder_ / "target").c_str(), (folder_ / leftAlone[2]).c_str()), 0);
    for (size_t i = 3; i < leftAlone.size(); ++i)
        testfiles::WriteFile(folder_ / leftAlone[i], "someone's");
    testfiles::WriteFile(folder_ / "profile.sav.tmp-Ab12Cd", "abandoned");

    // In a child that cannot wait for good: a blocking open of the FIFO
    // would hang the save, and the test with it.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(60);
        files_.OpenWrite("profile.sav", false)->WriteString("saved");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the save did not end";

    std::vector<std::string> expected = leftAlone;
    expected.push_back("profile.sav");
    expected.push_back("target");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(), expected);
    EXPECT_EQ(ReadFile(folder_ / "target"), "linked to");
}

// A second copy of the game saves the same profile. Its writer starts (and
// clears abandoned temporaries) just as the first copy's save ends: the
// temporary about to replace the target is still locked, so it stays.
TEST_F(FileWriterTest, AnotherCopysCleanUpLeavesATemporaryThatIsBecomingTheTarget)
{
    testfiles::LogCapture log;
    ph::Pointer<ph::FileWriter> writer = files_.OpenWrite("profile.sav", false);
    writer->SetCheckSum(true);
    writer->WriteString("newest progress");
    bool otherSaved = false;
    beforeRename = [&] {
        ph::Pointer<ph::FileWriter> other = files_.OpenWrite("profile.sav", false);
        other->SetCheckSum(true);
        other->WriteString("older progress");
        other.Reset();
        otherSaved = true;
    };
    writer.Reset();
    ASSERT_TRUE(otherSaved);
    EXPECT_EQ(log.lines(), std::vector<std::string>{}) << "no save failed";
    EXPECT_EQ(ReadFile(folder_ / "profile.sav").substr(0, 4 + 15), Bytes({15, 0, 0, 0}) + "newest progress")
        << "the save that ended last is on the disk";
    EXPECT_TRUE(files_.OpenRead("profile.sav", false)->testCheckSum());
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"profile.sav"});
}

// A clean-up that opened a writer's temporary may get its lock only once the
// writer has renamed it and ended. By then a writer just started may have
// been given the same temporary name: that file is not the one the clean-up
// locked, and it is left alone.
TEST_F(FileWriterTest, CleanUpNeverRemovesAFileThatTookATemporarysNameMeanwhile)
{
    ph::Pointer<ph::FileWriter> first = files_.OpenWrite("profile.sav", false);
    first->WriteString("first");
    const std::vector<std::string> entries = FolderEntries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string temporary = folder_ / entries[0];
    int reused = -1;
    beforeTryLock = [&] {
        first.Reset();
        reused = open(temporary.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (reused >= 0) {
            __real_flock(reused, LOCK_EX);
            EXPECT_EQ(write(reused, "third", 5), 5);
        }
    };
    files_.OpenWrite("profile.sav", false)->WriteString("second");
    ASSERT_GE(reused, 0) << "the first writer's temporary was renamed away";
    EXPECT_EQ(ReadFile(temporary), "third") << "the newer writer's file is still there";
    EXPECT_EQ(ReadFile(folder_ / "profile.sav"), Bytes({6, 0, 0, 0}) + "second");
    close(reused);
}

TEST_F(FileWriterTest, FileThatCannotBeCreatedIsLoggedAndWritesNothing)
{
    testfiles::LogCapture log;
    ph::Pointer<ph::FileWriter> writer = files_.OpenWrite("missing-folder/profile.sav", false);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(writer->IsOpen());
    EXPECT_EQ(writer->Write("abcd", 4), 0);
    EXPECT_FALSE(writer->Seek(0));
    writer.Reset();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(folder_ / "missing-folder/profile.sav"), std::string::npos)
        << log.lines()[0];
}

TEST_F(FileWriterTest, FileThatCannotReplaceItsTargetIsLoggedAndRemoved)
{
    // A folder stands where the file should go: the final step fails.
    folder_.AddFolder("profile.sav");
    testfiles::LogCapture log;
    {
        ph::Pointer<ph::FileWriter> writer = files_.OpenWrite("profile.sav", false);
        writer->SetCheckSum(true);
        EXPECT_TRUE(writer->WriteString("progress"));
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("cannot write file " + folder_ / "profile.sav"), std::string::npos)
        << log.lines()[0];
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"profile.sav"}) << "no temporary file left";
}

TEST_F(FileWriterTest, WriterSeeksRelativelyReaderAbsolutely)
{
    {
        ph::Pointer<ph::FileWriter> writer = files_.OpenWrite("seek", false);
        writer->Write("abcdef", 6);
        EXPECT_TRUE(writer->Seek(-3));
        writer->Write("XY", 2);
    }
    EXPECT_EQ(ReadFile(folder_ / "seek"), "abcXYf");

    ph::FileReader reader(folder_ / "seek");
    char bytes[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(reader.Seek(2));
        ASSERT_EQ(reader.Read(bytes, 2), 2);
        EXPECT_EQ(std::string(bytes, 2), "cX");
    }
}

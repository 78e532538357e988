/*
 * Tests reading zip archives through FileSystemImpl, using archives built at run time by the
 * external zip program. The fixture stages known contents under stage/ and points the file system
 * at root/, where each test places its archive before calling OpenArchive. Once an archive is
 * open, reads come from it, while existence checks and writes still use the disk. Damaged, cut,
 * password-locked and nested archives are checked to either fail or return exact bytes, and
 * claimed sizes must never lead to large allocations.
 */
#include "foundation/FileSystemImpl.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

// Repetitive text, so deflate produces a compressed entry that differs from its stored form.
std::string Compressible()
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + " of a script that compresses well\n";
    return text;
}

std::string Incompressible()
{
    // A fixed seed gives the same noise, and so the same archives, on every run.
    std::mt19937 random(42);
    std::string bytes(3000, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Archives are made by the zip program from files in a staging folder, in
// every form the file system must read: deflated and stored entries, with and
// without the traditional password, and an archive inside another archive.
class FileSystemImplTest : public testing::Test {
protected:
    FileSystemImplTest()
    {
        entries_ = {
            {"data/scripts/main.lua", Compressible()},
            {"data/textures/noise.bin", Incompressible()},
            {"short.txt", "x"},
        };
        for (const auto& entry : entries_)
            folder_.AddFile("stage/" + entry.first, entry.second);
        // Added to the archives but not to entries_, because an empty entry reads as nothing
        // rather than as an empty stream.
        folder_.AddFile("stage/empty.txt", "");
        folder_.AddFolder("root");
        // Relative names resolve under root/, which is why archives are written there.
        files_.SetBasePath(folder_ / "root/");
    }

    // Runs the zip program in the staging folder.
    void Zip(const std::string& arguments)
    {
        // Running zip from inside stage makes the stored names relative, such as
        // data/scripts/main.lua, instead of full temporary paths.
        const std::string command = "cd '" + folder_ / "stage" + "' && zip -q " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void ZipAll(const std::string& options, const std::string& archive)
    {
        Zip(options + " '" + folder_ / ("root/" + archive) + "' data/scripts/main.lua "
            "data/textures/noise.bin short.txt empty.txt");
    }

    void ExpectAllEntriesRead()
    {
        for (const auto& entry : entries_) {
            SCOPED_TRACE(entry.first);
            ph::Pointer<ph::IInputStream> stream = files_.OpenRead(entry.first, false);
            ASSERT_TRUE(stream);
            // Checks three views of the same entry: the reported size, the cached whole-contents
            // pointer, and a sequential Read of the full length.
            ASSERT_EQ(stream->GetSize(), static_cast<int>(entry.second.size()));
            EXPECT_EQ(std::string(stream->GetData(), entry.second.size()), entry.second);
            std::string read(entry.second.size(), '\0');
            EXPECT_EQ(stream->Read(&read[0], static_cast<int>(read.size())),
                      static_cast<int>(read.size()));
            EXPECT_EQ(read, entry.second);
        }
    }

    void ExpectEntriesExactOrMissing()
    {
        for (const auto& entry : entries_) {
            // Meant for damaged archives: a missing entry is allowed, but a wrong or short result
            // is not.
            if (ph::Pointer<ph::IInputStream> stream = files_.OpenRead(entry.first, false)) {
                EXPECT_EQ(std::string(stream->GetData(), static_cast<size_t>(stream->GetSize())),
                          entry.second);
            }
        }
    }

    std::vector<std::pair<std::string, std::string>> entries_;
    testfiles::TempFolder folder_;
    ph::FileSystemImpl files_;
};

} // namespace

TEST_F(FileSystemImplTest, ReadsPlainArchives)
{
    // An empty option string deflates the entries; "-0" stores them.
    for (const char* options : {"", "-0"}) {
        SCOPED_TRACE(std::string("zip options: ") + options);
        ZipAll(options, "pack.zip");
        ASSERT_TRUE(files_.OpenArchive("pack.zip", "", false));
        EXPECT_TRUE(files_.IsArchiveOpen());
        ExpectAllEntriesRead();
        files_.CloseArchive();
        EXPECT_FALSE(files_.IsArchiveOpen());
        // Removed so the next pass builds a fresh archive instead of zip updating the existing
        // one.
        std::remove((folder_ / "root/pack.zip").c_str());
    }
}

TEST_F(FileSystemImplTest, FindsEntriesWithBackslashesAndOtherCase)
{
    ZipAll("", "pack.zip");
    ASSERT_TRUE(files_.OpenArchive("pack.zip", "", false));
    for (const char* name : {"data\\scripts\\main.lua", "DATA/Scripts/MAIN.LUA"}) {
        ph::Pointer<ph::IInputStream> stream = files_.OpenRead(name, true);
        ASSERT_TRUE(stream) << name;
        EXPECT_EQ(stream->GetSize(), static_cast<int>(Compressible().size()));
    }
}

TEST_F(FileSystemImplTest, MissingOrEmptyEntriesGiveNothingWithoutALogLine)
{
    ZipAll("", "pack.zip");
    ASSERT_TRUE(files_.OpenArchive("pack.zip", "", false));
    testfiles::LogCapture log;
    EXPECT_FALSE(files_.OpenRead("missing.txt", false));
    EXPECT_FALSE(files_.OpenRead("empty.txt", false));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileSystemImplTest, ReadsPasswordArchivesOnlyWithThePassword)
{
    ZipAll("-P secret", "locked.zip");
    ASSERT_TRUE(files_.OpenArchive("locked.zip", "secret", false));
    ExpectAllEntriesRead();

    // Each wrong password still lets the archive open, which the ASSERT_TRUE requires; only the
    // entry reads fail.
    for (const char* wrong : {"", "Secret", "secret "}) {
        ASSERT_TRUE(files_.OpenArchive("locked.zip", wrong, false));
        for (const auto& entry : entries_)
            EXPECT_FALSE(files_.OpenRead(entry.first, false)) << entry.first << " with '" << wrong << "'";
    }
}

TEST_F(FileSystemImplTest, ReadsAnArchiveNestedInAnother)
{
    // The inner archive is the outer one's entry of the same name; the outer
    // one is locked with the password reversed.
    ZipAll("-P secret", "../stage/pack.dat");
    Zip("-P terces '" + folder_ / "root/pack.dat" + "' pack.dat");
    ASSERT_TRUE(files_.OpenArchive("pack.dat", "secret", true));
    ExpectAllEntriesRead();
    files_.CloseArchive();

    // Using the inner archive's password for the outer one must fail and leave no archive open.
    EXPECT_FALSE(files_.OpenArchive("pack.dat", "terces", true));
    EXPECT_FALSE(files_.IsArchiveOpen());
    // Opened without the nested flag, the outer archive may open, but reading an inner entry from
    // it must fail.
    EXPECT_FALSE(files_.OpenArchive("pack.dat", "secret", false) &&
                 files_.OpenRead("short.txt", false))
        << "the outer archive does not hold the entries itself";
}

TEST_F(FileSystemImplTest, DamagedArchivesFailCleanly)
{
    // A stored entry whose bytes were changed fails its CRC check.
    ZipAll("-0", "pack.zip");
    std::string archive = testfiles::ReadFile(folder_ / "root/pack.zip");
    const size_t at = archive.find("line 10 of a script");
    ASSERT_NE(at, std::string::npos);
    archive[at] = 'L';
    testfiles::WriteFile(folder_ / "root/damaged.zip", archive);
    ASSERT_TRUE(files_.OpenArchive("damaged.zip", "", false));
    EXPECT_FALSE(files_.OpenRead("data/scripts/main.lua", false));
    EXPECT_TRUE(files_.OpenRead("short.txt", false));

    // Cut archives, on disk and nested: they may not open at all, and what
    // can still be read from them must be exact.
    const std::string whole = testfiles::ReadFile(folder_ / "root/pack.zip");
    // Cut points range from nothing up to just short of the full length.
    for (size_t length : {size_t(0), size_t(10), whole.size() / 2, whole.size() - 30,
                          whole.size() - 10}) {
        SCOPED_TRACE(length);
        testfiles::WriteFile(folder_ / "root/cut.zip", whole.substr(0, length));
        if (files_.OpenArchive("cut.zip", "", false))
            ExpectEntriesExactOrMissing();

        testfiles::WriteFile(folder_ / "stage/inner.zip", whole.substr(0, length));
        // Removed first so zip creates a new outer archive instead of updating the one from the
        // previous pass.
        std::remove((folder_ / "root/inner.zip").c_str());
        Zip("'" + folder_ / "root/inner.zip" + "' inner.zip");
        if (files_.OpenArchive("inner.zip", "", true))
            ExpectEntriesExactOrMissing();
    }
    // The loop only tolerated a 10-byte file; here it must be refused outright.
    testfiles::WriteFile(folder_ / "root/cut.zip", whole.substr(0, 10));
    EXPECT_FALSE(files_.OpenArchive("cut.zip", "", false));
    EXPECT_FALSE(files_.OpenArchive("missing.zip", "", false));
    EXPECT_FALSE(files_.OpenArchive("missing.zip", "", true));
}

namespace {

// Writes sizes into the first entry's local and central records, as a
// damaged or crafted archive may hold them; -1 keeps a size.
void SetFirstEntrySizes(std::string& archive, int64_t compressed, int64_t uncompressed)
{
    // Writes the low 4 bytes in little-endian order, so 0x100000 becomes 00 00 10 00.
    const auto put = [&archive](size_t at, int64_t value) {
        if (value < 0)
            return;
        for (int i = 0; i < 4; ++i)
            archive[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // Finds the first local record and the first central record by their signatures.
    const size_t local = archive.find("PK\x03\x04");
    const size_t central = archive.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    put(local + 18, compressed);
    put(local + 22, uncompressed);
    put(central + 20, compressed);
    put(central + 24, uncompressed);
}

} // namespace

TEST_F(FileSystemImplTest, SizesThatDoNotFitTheArchiveAllocateNothing)
{
    // Each archive is a few hundred bytes; its one entry claims sizes it
    // cannot hold. Reading fails without asking for the claimed memory.
    struct Case {
        const char* what;
        const char* zipOptions;
        const char* entry;
        int64_t compressed, uncompressed;
    };
    const Case cases[] = {
        {"stored, data past the end of the archive", "-0", "short.txt", 0x7FFFFFFF, -1},
        {"stored, data larger than the archive", "-0", "short.txt", 0x100000, 0x100000},
        {"stored, unpacked size unlike the stored size", "-0", "short.txt", -1, 0x7FFFFFF0},
        {"deflated, data past the end of the archive", "", "data/scripts/main.lua", 0x40000000, -1},
        {"deflated, unpacked size beyond what deflate can give", "", "data/scripts/main.lua", -1,
         0x7FFFFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((folder_ / "root/pack.zip").c_str());
        Zip(std::string(c.zipOptions) + " '" + folder_ / "root/pack.zip" + "' " + c.entry);
        std::string archive = testfiles::ReadFile(folder_ / "root/pack.zip");
        // Keeps the archive small, so every claimed size in the table is far larger than the bytes
        // actually present.
        ASSERT_LT(archive.size(), 4096u);
        SetFirstEntrySizes(archive, c.compressed, c.uncompressed);
        testfiles::WriteFile(folder_ / "root/damaged.zip", archive);

        ASSERT_TRUE(files_.OpenArchive("damaged.zip", "", false));
        bool read = true;
        // The largest single allocation made while opening the entry must stay below 1 MiB, far
        // under claimed sizes such as 0x7FFFFFF0.
        const size_t largest = testsupport::LargestAllocationDuring(
            [&] { read = static_cast<bool>(files_.OpenRead(c.entry, false)); });
        EXPECT_FALSE(read);
        EXPECT_LT(largest, 1u << 20);
    }
}

TEST_F(FileSystemImplTest, DiskStaysInUseForEverythingButReading)
{
    ZipAll("", "pack.zip");
    folder_.AddFile("root/loose.txt", "loose");
    ASSERT_TRUE(files_.OpenArchive("pack.zip", "", false));
    // With an archive open, reads come only from the archive, so a loose file on disk is not
    // found.
    EXPECT_FALSE(files_.OpenRead("loose.txt", false));
    // Exists still checks the disk: loose.txt is found, and the archived short.txt is not.
    EXPECT_TRUE(files_.Exists("loose.txt", false));
    EXPECT_FALSE(files_.Exists("short.txt", false));
    // Writes go to disk under the base path even while an archive is open.
    files_.OpenWrite("written.txt", false)->Write("w", 1);
    EXPECT_EQ(testfiles::ReadFile(folder_ / "root/written.txt"), "w");

    files_.CloseArchive();
    ph::Pointer<ph::IInputStream> stream = files_.OpenRead("loose.txt", false);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->GetSize(), 5);
}

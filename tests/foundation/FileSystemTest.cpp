/*
 * Tests path resolution in the disk-only FileSystem against a temporary folder with mixed-case
 * names. Lookups ignore case, accept backslashes and resolve . and .., and folders never count as
 * files. The tests also cover logging of missing files, writes and removals that reuse existing
 * names of another case, FileReader's caching and end-of-file behaviour, and the shared Instance.
 */
#include "foundation/FileReader.h"
#include "foundation/FileSystem.h"
#include "foundation/FileSystemImpl.h"
#include "tests/foundation/FileTestSupport.h"

#include <gtest/gtest.h>

using testfiles::ReadFile;

namespace {

class FileSystemTest : public testing::Test {
protected:
    FileSystemTest()
    {
        folder_.AddFile("Data/Scripts/Main.lua", "main");
        folder_.AddFile("Data/Scripts/other.lua", "other");
        folder_.AddFile("readme.TXT", "readme");
        folder_.AddFolder("Data/Empty");
        files_.SetBasePath(folder_.path());
    }

    std::string Contents(const std::string& path)
    {
        ph::Pointer<ph::IInputStream> stream = files_.OpenRead(path, false);
        if (!stream)
            return "<none>";
        return std::string(stream->GetData(), static_cast<size_t>(stream->GetSize()));
    }

    testfiles::TempFolder folder_;
    ph::FileSystem files_;
};

} // namespace

TEST_F(FileSystemTest, ResolvesRelativePaths)
{
    const struct {
        const char* path;
        bool exists;
        const char* contents;
    } cases[] = {
        {"Data/Scripts/Main.lua", true, "main"},
        {"data/scripts/main.lua", true, "main"},
        {"DATA\\SCRIPTS\\MAIN.LUA", true, "main"},
        {"Data\\Scripts\\other.lua", true, "other"},
        {"README.txt", true, "readme"},
        {"./data/../Data/scripts/Other.lua", true, "other"},
        {"Data/Scripts/Missing.lua", false, "<none>"},
        {"Nowhere/Main.lua", false, "<none>"},
        {"Data/Scripts/Main.lua/more", false, "<none>"},
        // Folders are not files, whatever their case.
        {"Data/Scripts", false, "<none>"},
        {"data/empty", false, "<none>"},
        {"", false, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(files_.Exists(c.path, false), c.exists);
        EXPECT_EQ(Contents(c.path), c.contents);
    }
}

TEST_F(FileSystemTest, AbsolutePathsIgnoreTheBasePath)
{
    // The base path points nowhere, so finding the files proves that the absolute flag bypasses
    // it.
    files_.SetBasePath("/nowhere/");
    EXPECT_TRUE(files_.Exists(folder_ / "Data/Scripts/Main.lua", true));
    EXPECT_TRUE(files_.Exists(folder_ / "Data\\Scripts\\Main.lua", true));
    EXPECT_FALSE(files_.Exists("Data/Scripts/Main.lua", false));
}

TEST_F(FileSystemTest, MissingFileIsLoggedWithThePathAsGiven)
{
    testfiles::LogCapture log;
    EXPECT_FALSE(files_.OpenRead("data/missing.lua", false));
    EXPECT_FALSE(files_.OpenRead("Data/Scripts", false));
    // The logged path keeps the caller's spelling and case, not the one resolved on disk.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"file not found data/missing.lua", "file not found Data/Scripts"}));
}

TEST_F(FileSystemTest, WritesIntoFoldersOfAnyCase)
{
    // The existing Data/Scripts folder is used even though the path asks for data/SCRIPTS.
    files_.OpenWrite("data/SCRIPTS/new.lua", false)->Write("new", 3);
    EXPECT_EQ(ReadFile(folder_ / "Data/Scripts/new.lua"), "new");
    // An existing file of another case is replaced rather than doubled.
    files_.OpenWrite("data/scripts/main.LUA", false)->Write("changed", 7);
    EXPECT_EQ(ReadFile(folder_ / "Data/Scripts/Main.lua"), "changed");
    EXPECT_FALSE(testfiles::FileExists(folder_ / "Data/Scripts/main.LUA"));
}

TEST_F(FileSystemTest, RemovesOnlyFiles)
{
    files_.Remove("data/scripts/main.lua", false);
    EXPECT_FALSE(testfiles::FileExists(folder_ / "Data/Scripts/Main.lua"));
    // Removing a folder is ignored, and the folder survives.
    files_.Remove("Data/Empty", false);
    EXPECT_TRUE(testfiles::FileExists(folder_ / "Data/Empty"));
    files_.Remove("Data/missing.lua", false); // nothing to do, nothing logged
}

TEST_F(FileSystemTest, ReaderCachesTheWholeFileAndKeepsItsPosition)
{
    ph::FileReader reader(folder_ / "Data/Scripts/other.lua");
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetSize(), 5);
    char bytes[2];
    ASSERT_EQ(reader.Read(bytes, 2), 2);
    const char* data = reader.GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 5), "other");
    EXPECT_EQ(reader.Tell(), 2);
    // The cached contents pointer stays the same across calls and reads.
    EXPECT_EQ(reader.GetData(), data);

    // Reading exactly to the end does not set the end-of-file indicator;
    // reading past it does.
    char rest[8];
    EXPECT_EQ(reader.Read(rest, 3), 3);
    EXPECT_FALSE(reader.IsEof());
    EXPECT_EQ(reader.Read(rest, 8), 0);
    EXPECT_TRUE(reader.IsEof());

    ph::FileReader folder(folder_ / "Data");
    EXPECT_FALSE(folder.IsOpen());
    // A folder cannot be opened, so every query on it gives zero or null.
    EXPECT_EQ(folder.GetSize(), 0);
    EXPECT_EQ(folder.GetData(), nullptr);
    EXPECT_EQ(folder.Read(bytes, 1), 0);

    testfiles::WriteFile(folder_ / "empty", "");
    ph::FileReader empty(folder_ / "empty");
    EXPECT_TRUE(empty.IsOpen());
    // An empty file opens but has no data to point at.
    EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(FileSystem, InstanceIsOneArchiveCapableFileSystem)
{
    ph::FileSystem* files = ph::FileSystem::Instance();
    // Instance returns the same object on each call; it is the archive-capable implementation and
    // starts with no archive open.
    EXPECT_EQ(files, ph::FileSystem::Instance());
    EXPECT_NE(dynamic_cast<ph::FileSystemImpl*>(files), nullptr);
    EXPECT_FALSE(files->IsArchiveOpen());
}

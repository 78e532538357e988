// Resources: paths made from the program folder, whole files loaded from the
// disk and from attached zip packs, and the file and folder search.
#include "EngineFixture.h"
#include "engine/Engine_Rect.h"
#include "engine/ResourceSearch.h"
#include "tests/foundation/FileTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each test gets its own temporary folder as the program path, with helpers to load through the
// engine, build zip packs with the system zip program, and collect a whole enumeration.
class EngineResourcesTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // folder.path() ends with a slash, so relative names are appended directly (see the
        // MakePath cases).
        engine->System_SetStateString(ENGINE_APPPATH, folder.path().c_str());
    }

    // Loads through the engine; "<null>" when it fails.
    std::string Load(const char* name)
    {
        uint32_t size = 12345;
        void* bytes = engine->Resource_Load(name, &size);
        if (!bytes)
            return "<null>";
        // The copy uses the returned size rather than a terminator, so zero bytes inside the data
        // survive.
        std::string contents(static_cast<const char*>(bytes), size);
        // The buffer must go back through Resource_Free after the contents are copied.
        engine->Resource_Free(bytes);
        return contents;
    }

    // A zip archive in the program folder holding `files` (made by the zip
    // program, with its options, in a staging folder).
    void MakePack(const std::string& archive, const std::string& options,
                  const std::vector<std::pair<std::string, std::string>>& files)
    {
        // Files are staged in a subfolder so the names inside the archive are relative, such as
        // "data/a.txt".
        const std::string stage = "stage-" + archive + "/";
        std::string names;
        for (const auto& file : files) {
            folder.AddFile(stage + file.first, file.second);
            names += " '" + file.first + "'";
        }
        // zip runs inside the staging folder so it stores names relative to it; every path is
        // single-quoted for the shell, and options such as "-0" (store uncompressed) or "-P"
        // (password) pass straight through.
        const std::string command = "cd '" + folder / stage + "' && zip -q " + options + " '" +
                                    folder / archive + "'" + names;
        // A non-zero status means the archive was not made, for example because zip is missing.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::vector<std::string> Enumerate(const char* wildcard, bool folders)
    {
        std::vector<std::string> names;
        // The first call passes the wildcard to start a search, and each later call passes null to
        // continue it until null comes back.
        const char* name = folders ? engine->Resource_EnumFolders(wildcard)
                                   : engine->Resource_EnumFiles(wildcard);
        for (; name; name = folders ? engine->Resource_EnumFolders(nullptr)
                                    : engine->Resource_EnumFiles(nullptr))
            names.push_back(name);
        return names;
    }

    testfiles::TempFolder folder;
};

TEST_F(EngineResourcesTest, MakePathPutsRelativeNamesInTheProgramFolder)
{
    const std::string base = folder.path();
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"data/x.png", base + "data/x.png"},
        {"data\\x.png", base + "data/x.png"},
        {"/abs/b", "/abs/b"},
        {"\\abs\\b", "/abs/b"},
        {"", base},
        {nullptr, base},
    };
    // Backslashes become slashes, names starting with a separator are absolute and used as they
    // are, and an empty or null name gives the program folder itself.
    for (const auto& c : cases)
        EXPECT_EQ(engine->Resource_MakePath(c.name), c.expected) << (c.name ? c.name : "null");
}

TEST_F(EngineResourcesTest, LoadsWholeFilesFromTheDisk)
{
    // The data holds a zero byte, so it is compared using the returned size.
    folder.AddFile("data/particles/fire.psi", std::string("\x01\x00\x02", 3));
    folder.AddFile("empty.bin", "");
    EXPECT_EQ(Load("data/particles/fire.psi"), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(Load("data\\particles\\fire.psi"), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(Load((folder.path() + "data/particles/fire.psi").c_str()),
              std::string("\x01\x00\x02", 3));
    // An empty file still loads as a non-null buffer of size 0, since Load returns "" rather than
    // "<null>".
    EXPECT_EQ(Load("empty.bin"), "");
    // Data written on Windows names files in any letter case.
    EXPECT_EQ(Load("Data/Particles/FIRE.psi"), std::string("\x01\x00\x02", 3));

    // The size is optional.
    void* bytes = engine->Resource_Load("data/particles/fire.psi", nullptr);
    // A null size pointer is accepted.
    ASSERT_NE(bytes, nullptr);
    engine->Resource_Free(bytes);
    engine->Resource_Free(nullptr);
}

TEST_F(EngineResourcesTest, FailuresPostTheNameAsText)
{
    // The folder exists, so the failure below comes from it being a folder and not from a missing
    // name.
    folder.AddFolder("data");
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"missing.bin", "Can't load resource: missing.bin"},
        {"data", "Can't load resource: data"}, // a folder is not a resource
        {"100%s%n%x.bin", "Can't load resource: 100%s%n%x.bin"},
        {nullptr, "Can't load resource: "},
    };
    for (const auto& c : cases) {
        uint32_t size = 7;
        // The name with % signs must show up literally in the message, not be taken as a format.
        EXPECT_EQ(engine->Resource_Load(c.name, &size), nullptr);
        EXPECT_STREQ(engine->System_GetErrorMessage(), c.error);
        EXPECT_EQ(size, 7u); // untouched on failure
    }
    // A name far longer than any path buffer is still only data.
    const std::string longName(5000, 'n');
    // The message carries the whole 5000-character name, not a shortened one.
    EXPECT_EQ(engine->Resource_Load(longName.c_str(), nullptr), nullptr);
    EXPECT_EQ(engine->System_GetErrorMessage(), "Can't load resource: " + longName);
}

TEST_F(EngineResourcesTest, AttachedPacksAnswerBeforeTheDiskNewestFirst)
{
    folder.AddFile("data/a.txt", "disk a");
    folder.AddFile("data/only-disk.txt", "disk only");
    // old.zip is compressed by default and new.zip is stored with "-0", so both storage methods
    // are read.
    MakePack("old.zip", "", {{"data/a.txt", "old a"}, {"data/b.txt", "old b"}});
    MakePack("new.zip", "-0", {{"data/a.txt", "new a"}, {"data/empty.txt", ""}});
    folder.AddFile("not-a-zip.zip", "plain text");

    ASSERT_TRUE(engine->Resource_AttachPack("old.zip", nullptr));
    EXPECT_FALSE(engine->Resource_AttachPack("old.zip", nullptr)); // already attached
    EXPECT_FALSE(engine->Resource_AttachPack(
        (folder.path() + "old.zip").c_str(), nullptr)); // the same path made absolute
    // A file with a zip name but no archive inside is rejected, just like a missing one.
    EXPECT_FALSE(engine->Resource_AttachPack("not-a-zip.zip", nullptr));
    EXPECT_FALSE(engine->Resource_AttachPack("missing.zip", nullptr));
    // A pack answers before the disk copy of the same name.
    EXPECT_EQ(Load("data/a.txt"), "old a");

    ASSERT_TRUE(engine->Resource_AttachPack("new.zip", nullptr));
    // The most recently attached pack is asked first; names it lacks, such as b.txt, fall through
    // to the older pack and then to the disk.
    EXPECT_EQ(Load("data/a.txt"), "new a");
    EXPECT_EQ(Load("DATA\\A.TXT"), "new a"); // names match in any case and either slash
    EXPECT_EQ(Load("data/b.txt"), "old b");
    EXPECT_EQ(Load("data/empty.txt"), "");
    EXPECT_EQ(Load("data/only-disk.txt"), "disk only");
    EXPECT_EQ(Load((folder.path() + "data/a.txt").c_str()), "disk a"); // absolute: disk only

    // Packs are removed by the name they were attached with, and the older pack answers again.
    engine->Resource_RemovePack("new.zip");
    EXPECT_EQ(Load("data/a.txt"), "old a");
    engine->Resource_RemoveAllPacks();
    EXPECT_EQ(Load("data/a.txt"), "disk a");
    // With every pack gone, b.txt exists nowhere.
    EXPECT_EQ(Load("data/b.txt"), "<null>");
}

TEST_F(EngineResourcesTest, PasswordPacksNeedTheirPassword)
{
    folder.AddFile("data/secret.txt", "disk copy");
    MakePack("locked.zip", "-P opensesame", {{"data/secret.txt", "the locked text"}});

    // The password given at attach time is the one "-P" used when the archive was made.
    ASSERT_TRUE(engine->Resource_AttachPack("locked.zip", "opensesame"));
    EXPECT_EQ(Load("data/secret.txt"), "the locked text");
    engine->Resource_RemoveAllPacks();

    // The pack that holds the name answers, even when its entry cannot be
    // read: the disk copy is not used.
    for (const char* wrong : {"wrong", static_cast<const char*>(nullptr)}) {
        // Attaching succeeds with a wrong password or none, and the failure shows only when the
        // entry is loaded.
        ASSERT_TRUE(engine->Resource_AttachPack("locked.zip", wrong));
        EXPECT_EQ(Load("data/secret.txt"), "<null>");
        EXPECT_STREQ(engine->System_GetErrorMessage(), "Can't load resource: data/secret.txt");
        engine->Resource_RemovePack("locked.zip");
    }
    // With the pack removed, the disk copy answers again.
    EXPECT_EQ(Load("data/secret.txt"), "disk copy");
}

TEST_F(EngineResourcesTest, EnumeratesFilesAndFoldersOneSearchAtATime)
{
    folder.AddFile("data/b.png", "b");
    folder.AddFile("data/A.PNG", "a");
    folder.AddFile("data/notes.txt", "n");
    folder.AddFile("data/sub2/inner.png", "i");
    folder.AddFolder("data/sub1");
    // A folder whose name fits "*.png" must show up only in folder listings.
    folder.AddFolder("data/pics.png"); // a folder whose name matches the file wildcard

    // Neither the folder pics.png nor the file inside sub2 is listed, so the search is not
    // recursive and files and folders are kept apart.
    EXPECT_EQ(Enumerate("data/*.png", false), (std::vector<std::string>{"A.PNG", "b.png"}));
    EXPECT_EQ(Enumerate("data/*", true),
              (std::vector<std::string>{"pics.png", "sub1", "sub2"})); // never "." or ".."
    // "*.*" also matches names without a dot, and a backslash separator works in the wildcard.
    EXPECT_EQ(Enumerate("data\\*.*", false),
              (std::vector<std::string>{"A.PNG", "b.png", "notes.txt"}));
    // "?" stands for exactly one character, so only one-letter names before ".png" match.
    EXPECT_EQ(Enumerate("data/?.png", false), (std::vector<std::string>{"A.PNG", "b.png"}));
    // An exact name matches ignoring case, and the name is returned as spelled on the disk.
    EXPECT_EQ(Enumerate("data/notes.TXT", false), (std::vector<std::string>{"notes.txt"}));
    EXPECT_EQ(Enumerate("data/*.wav", false), std::vector<std::string>{});
    EXPECT_EQ(Enumerate("missing/*", true), std::vector<std::string>{});
    // A wildcard that names only a folder matches nothing.
    EXPECT_EQ(Enumerate("data/", false), std::vector<std::string>{});

    // Without a running search, continuing gives null.
    EXPECT_EQ(engine->Resource_EnumFiles(nullptr), nullptr);
    EXPECT_EQ(engine->Resource_EnumFolders(nullptr), nullptr);

    // Both operations continue the one search, each skipping what the other
    // lists; the search ends at its end, and a new wildcard replaces it.
    EXPECT_STREQ(engine->Resource_EnumFiles("data/*"), "A.PNG");
    EXPECT_STREQ(engine->Resource_EnumFiles(nullptr), "b.png");
    // Both calls share one search position, so the folder call skips the file notes.txt to reach
    // pics.png.
    EXPECT_STREQ(engine->Resource_EnumFolders(nullptr), "pics.png"); // past notes.txt
    EXPECT_EQ(engine->Resource_EnumFiles(nullptr), nullptr);          // only folders were left
    EXPECT_EQ(engine->Resource_EnumFolders(nullptr), nullptr);
    EXPECT_STREQ(engine->Resource_EnumFiles("data/*"), "A.PNG");
    // Starting with a new wildcard replaces the running search, whichever call started it.
    EXPECT_STREQ(engine->Resource_EnumFolders("data/sub*"), "sub1");
    EXPECT_STREQ(engine->Resource_EnumFolders(nullptr), "sub2");
    EXPECT_EQ(engine->Resource_EnumFolders(nullptr), nullptr);
    // Once the folder listing ran out, the file call has no search left either.
    EXPECT_EQ(engine->Resource_EnumFiles(nullptr), nullptr);

    // Shutting the engine down ends a running search.
    EXPECT_STREQ(engine->Resource_EnumFiles("data/*"), "A.PNG");
    // Resource_EndSearch ends the running search.
    engine->Resource_EndSearch();
    EXPECT_EQ(engine->Resource_EnumFiles(nullptr), nullptr);
}

TEST(ResourceSearch, WildcardsMatchLikeTheWindowsFileSearch)
{
    const struct {
        const char* wildcard;
        const char* name;
        bool matches;
    } cases[] = {
        {"*", "anything.txt", true},
        {"*.*", "noextension", true},
        {"*.png", "a.PNG", true},
        {"*.png", "a.png.bak", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*b*b", "abxbyb", true},
        {"*b*b", "abxby", false},
        {"[ab]", "[AB]", true}, // brackets are plain characters
        {"[ab]", "a", false},
        {"exact.txt", "EXACT.TXT", true},
        {"exact.txt", "exact.txt2", false},
    };
    // "*" matches any run of characters, including none, "?" exactly one character, and every
    // other character only itself, ignoring case; the whole name must match, so "*b*b" has to
    // reach the final b.
    for (const auto& c : cases)
        EXPECT_EQ(ResourceSearch::Matches(c.wildcard, c.name), c.matches)
            << c.wildcard << " / " << c.name;
}

TEST(Engine_Rect, GrowsFromTheFirstPointToTakeInEveryPoint)
{
    // A new rect is clean, the first Extend sets both corners to that point, and later points only
    // widen it: after (5,-2), (1,3) and (8,0), x runs from 1 to 8 and y from -2 to 3.
    Engine_Rect box;
    EXPECT_TRUE(box.clean);
    box.Extend(5.0f, -2.0f);
    EXPECT_FALSE(box.clean);
    EXPECT_EQ(box.x1, 5.0f);
    EXPECT_EQ(box.x2, 5.0f);
    EXPECT_EQ(box.y1, -2.0f);
    EXPECT_EQ(box.y2, -2.0f);
    box.Extend(1.0f, 3.0f);
    box.Extend(8.0f, 0.0f);
    EXPECT_EQ(box.x1, 1.0f);
    EXPECT_EQ(box.x2, 8.0f);
    EXPECT_EQ(box.y1, -2.0f);
    EXPECT_EQ(box.y2, 3.0f);
}

} // namespace

// Settings files written and copied so that nothing ever leaves a cut file:
// the write or the copy is killed at many moments, and what is left is the
// old file or the new one (or no copy at all), never part of one.
#include "platform/DesktopSettings.h"
#include "platform/SafeFile.h"

#include "tests/foundation/FileTestSupport.h"
#include "tests/support/KillDuring.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The names in a folder that are not "." or "..".
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

TEST(SafeFile, ReplacesContentsKeepingPermissionsAndLeavingNothingBeside)
{
    testfiles::TempFolder folder;
    const std::string path = folder / "settings.cfg";
    ASSERT_TRUE(platform::WriteFileSafely(path, "first\n"));
    EXPECT_EQ(testfiles::ReadFile(path), "first\n");
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(platform::WriteFileSafely(path, "second\n"));
    EXPECT_EQ(testfiles::ReadFile(path), "second\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderEntries(folder.path()), std::vector<std::string>{"settings.cfg"});

    // Nowhere to write: false, with the reason.
    std::string error;
    EXPECT_FALSE(platform::WriteFileSafely(folder / "no folder/settings.cfg", "x", &error));
    EXPECT_NE(error.find("no folder"), std::string::npos) << error;
}

TEST(SafeFile, CopiesOnlyWhereNoCopyIsAndOnlyFromARegularFile)
{
    testfiles::TempFolder folder;
    folder.AddFile("app.ini", "[SYSTEM]\nLanguage=EN\n");
    folder.AddFolder("data");
    const std::string target = folder / "data/app.ini";
    EXPECT_EQ(platform::CopyFileIfAbsent(folder / "app.ini", target), platform::CopyOutcome::Copied);
    EXPECT_EQ(testfiles::ReadFile(target), "[SYSTEM]\nLanguage=EN\n");

    folder.AddFile("data/app.ini", "kept");
    EXPECT_EQ(platform::CopyFileIfAbsent(folder / "app.ini", target),
              platform::CopyOutcome::TargetExists);
    EXPECT_EQ(testfiles::ReadFile(target), "kept");

    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    for (const char* source : {"missing.ini", "data", "fifo.ini"})
        EXPECT_EQ(platform::CopyFileIfAbsent(folder / source, folder / "data/other.ini"),
                  platform::CopyOutcome::NoSource)
            << source;
    EXPECT_FALSE(testfiles::FileExists(folder / "data/other.ini"));
    EXPECT_EQ(platform::CopyFileIfAbsent(folder / "app.ini", folder / "no folder/app.ini"),
              platform::CopyOutcome::Failed);
}

TEST(SafeFile, AKilledSettingsWriteLeavesTheOldSettingsOrTheNew)
{
    testfiles::TempFolder folder;
    const std::string path = folder / "desktop.cfg";
    // Large values make each write take long enough to be cut in the middle.
    const std::string first(1 << 20, 'a'), second(1 << 20, 'b');
    platform::DesktopSettings settings(path);
    ASSERT_TRUE(settings.SetValue("Wallpaper", first));
    testsupport::KillDuring(
        40, 400,
        [&](int i) { settings.SetValue("Wallpaper", i % 2 ? first : second); },
        [&] {
            std::string value;
            ASSERT_TRUE(settings.GetValue("Wallpaper", value));
            ASSERT_TRUE(value == first || value == second) << "a value of " << value.size();
        });
}

TEST(SafeFile, AKilledFirstCopyLeavesNoCopyOrAWholeOne)
{
    testfiles::TempFolder folder;
    std::string contents;
    for (int i = 0; i < 100000; ++i)
        contents += "Key" + std::to_string(i) + "=value\n";
    folder.AddFile("app.ini", contents);
    folder.AddFolder("data");
    const std::string target = folder / "data/app.ini";
    testsupport::KillDuring(
        40, 400,
        [&](int) {
            platform::CopyFileIfAbsent(folder / "app.ini", target);
            // Again and again: each round starts without a copy.
            unlink(target.c_str());
        },
        [&] {
            if (testfiles::FileExists(target)) {
                ASSERT_EQ(testfiles::ReadFile(target), contents);
            }
            // A later start finds no cut copy to keep: it copies in full.
            unlink(target.c_str());
            ASSERT_EQ(platform::CopyFileIfAbsent(folder / "app.ini", target),
                      platform::CopyOutcome::Copied);
            ASSERT_EQ(testfiles::ReadFile(target), contents);
            unlink(target.c_str());
        });
}

} // namespace

// The user's folders from the XDG variables and user-dirs.dirs.
#include "../foundation/FileTestSupport.h"
#include "../support/ScopedEnvironment.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

namespace {

class UserFoldersTest : public ::testing::Test {
protected:
    // HOME points at a fresh folder with an empty .config. Both XDG variables are unset, so each
    // test starts from the defaults. The plain file "x" lets CreateFolders meet a file where a
    // folder should be.
    void SetUp() override
    {
        home = folder.path() + "home";
        testfiles::WriteFile(folder / "x", "");
        folder.AddFolder("home/.config");
        environment.Set("HOME", home);
        environment.Unset("XDG_DATA_HOME");
        environment.Unset("XDG_CONFIG_HOME");
    }
    // Writes the file in its default place under HOME; a later call replaces the whole file.
    void WriteUserDirs(const std::string& text)
    {
        testfiles::WriteFile(home + "/.config/user-dirs.dirs", text);
    }

    testfiles::TempFolder folder;
    ScopedEnvironment environment;
    std::string home;
};

TEST_F(UserFoldersTest, DataHomeComesFromXdgDataHomeElseBelowHome)
{
    EXPECT_EQ(platform::UserDataHome(), home + "/.local/share");
    environment.Set("XDG_DATA_HOME", "/srv/data/");
    // An absolute XDG_DATA_HOME is used as given, without its trailing slash.
    EXPECT_EQ(platform::UserDataHome(), "/srv/data");
    environment.Set("XDG_DATA_HOME", "relative/data"); // not absolute: ignored
    EXPECT_EQ(platform::UserDataHome(), home + "/.local/share");
    environment.Unset("XDG_DATA_HOME");
    environment.Set("HOME", "");
    // With no XDG_DATA_HOME and an empty HOME there is nothing to build on, so the result is
    // empty.
    EXPECT_EQ(platform::UserDataHome(), "");
}

TEST_F(UserFoldersTest, DesktopAndDocumentsComeFromUserDirs)
{
    EXPECT_EQ(platform::UserDesktopFolder(), ""); // no file: not configured
    WriteUserDirs("# written by xdg-user-dirs-update\n"
                  "XDG_DESKTOP_DIR=\"$HOME/My Desktop\"\n"
                  "XDG_DOCUMENTS_DIR=\"/data/docs \\\"quoted\\\"/\"\n"
                  "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
    // $HOME at the start of the value expands to the HOME variable.
    EXPECT_EQ(platform::UserDesktopFolder(), home + "/My Desktop");
    // Escaped quotes become plain quotes, and the trailing slash is dropped.
    EXPECT_EQ(platform::UserDocumentsFolder(), "/data/docs \"quoted\"");

    // The file switches a folder off by naming the home folder; a malformed
    // or relative value names none.
    WriteUserDirs("XDG_DESKTOP_DIR=\"$HOME/\"\nXDG_DOCUMENTS_DIR=\"Documents\"\n");
    EXPECT_EQ(platform::UserDesktopFolder(), "");
    EXPECT_EQ(platform::UserDocumentsFolder(), "");
    // $HOMEWORK is not $HOME followed by a slash, so nothing expands and the value is refused. A
    // value whose closing quote is missing is refused too.
    WriteUserDirs("XDG_DESKTOP_DIR=\"$HOMEWORK/x\"\nXDG_DOCUMENTS_DIR=\"$HOME/unclosed\n");
    EXPECT_EQ(platform::UserDesktopFolder(), "");
    EXPECT_EQ(platform::UserDocumentsFolder(), "");

    // XDG_CONFIG_HOME moves the file.
    folder.AddFile("elsewhere/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Elsewhere\"\n");
    // The file is then read from XDG_CONFIG_HOME instead of HOME/.config, while $HOME still
    // expands to HOME.
    environment.Set("XDG_CONFIG_HOME", folder.path() + "elsewhere");
    EXPECT_EQ(platform::UserDesktopFolder(), home + "/Elsewhere");
}

TEST_F(UserFoldersTest, CreatesFoldersWithTheirParents)
{
    EXPECT_TRUE(platform::CreateFolders(folder.path() + "a/b/c"));
    EXPECT_TRUE(platform::CreateFolders(folder.path() + "a/b/c")); // exists: fine
    // Creation fails when a part of the path is an existing file.
    EXPECT_FALSE(platform::CreateFolders(folder.path() + "x/y")); // x is a file
    // An empty path names no folder and gives false.
    EXPECT_FALSE(platform::CreateFolders(""));
}

} // namespace

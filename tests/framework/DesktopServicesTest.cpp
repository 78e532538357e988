// The desktop services scripts call, against a home folder of the test's own:
// copies to the desktop and documents, running a program, the screensaver and
// wallpaper records, opening with the desktop.
#include "ApplicationTestSupport.h"
#include "framework/ContentPath.h"
#include "platform/DesktopSettings.h"
#include "platform/Window.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Each test gets its own home folder whose user-dirs.dirs puts the desktop at "Work Desk" and
// documents at "Docs"; secret.txt sits outside the program folder to check that paths cannot leave
// it.
class DesktopServicesTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // folder.path() ends with a separator, so names are appended to it directly.
        home = folder.path() + "home";
        folder.AddFolder("home/.config");
        folder.AddFolder("home/Work Desk");
        folder.AddFolder("home/Docs");
        testfiles::WriteFile(home + "/.config/user-dirs.dirs",
                             "XDG_DESKTOP_DIR=\"$HOME/Work Desk\"\n"
                             "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
        environment.Set("HOME", home);
        // With XDG_CONFIG_HOME unset, the folder settings come from $HOME/.config; with
        // XDG_CURRENT_DESKTOP unset, no desktop is named.
        environment.Unset("XDG_CONFIG_HOME");
        environment.Set("XDG_DATA_HOME", folder.path() + "data");
        environment.Unset("XDG_CURRENT_DESKTOP");
        folder.AddFile("program/data/poster.png", "poster");
        folder.AddFile("secret.txt", "secret");
        application->SetUserDataFolder("Tarnwick", "Game");
    }

    // A program in the tools folder below the program's folder that writes
    // its arguments, one per line, into args.txt beside itself.
    void AddProgram(const std::string& relative)
    {
        // The script empties args.txt first and writes every argument in brackets, so blanks and
        // quotes inside an argument show exactly where it starts and ends.
        folder.AddFile("program/" + relative,
                       "#!/bin/sh\n"
                       "out=\"$(dirname \"$0\")/args.txt\"\n"
                       ": > \"$out\"\n"
                       "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n");
        // The program must be executable for runProcess to start it.
        chmod((folder.path() + "program/" + relative).c_str(), 0755);
    }

    // Puts a stand-in for a desktop tool first on PATH that writes its
    // arguments, one per line, into <name>.txt in the test folder.
    void AddRecordingTool(const std::string& name)
    {
        // The recording tool appends, so several calls build up in one record.
        folder.AddFile("bin/" + name, "#!/bin/sh\n"
                                      "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"" +
                                          folder.path() + name + ".txt\"\n");
        chmod((folder.path() + "bin/" + name).c_str(), 0755);
        const char* path = std::getenv("PATH");
        // The bin folder goes first on PATH so this tool is found before any installed one; the
        // fallback covers a PATH that is not set.
        environment.Set("PATH", folder.path() + "bin:" + (path ? path : "/usr/bin:/bin"));
    }

    // The record of a tool that runs on its own, once it is there; empty
    // after a minute, which only a tool that never runs takes.
    std::string WaitForRecord(const std::string& name) const
    {
        const std::string record = folder.path() + name + ".txt";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The opener is not waited for, so the record is polled every 25 ms until it has text or
        // the deadline passes.
        while (testfiles::ReadFile(record).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return testfiles::ReadFile(record);
    }

    std::string Setting(const std::string& name)
    {
        std::string value;
        // Reads the key from the settings file the application writes; a missing key leaves the
        // value empty.
        platform::DesktopSettings(application->GetDesktopSettingsPath()).GetValue(name, value);
        return value;
    }

    std::string home;
};

TEST_F(DesktopServicesTest, CopiesToTheDesktopAndDocumentsUnderTheFileName)
{
    // Only the file name is kept at the target; with the flag true a copy onto an existing file
    // fails, and with false it replaces the old one.
    EXPECT_TRUE(application->saveToDesktop("data/poster.png", true));
    EXPECT_EQ(testfiles::ReadFile(home + "/Work Desk/poster.png"), "poster");
    // The target exists now.
    EXPECT_FALSE(application->saveToDesktop("data/poster.png", true));
    testfiles::WriteFile(home + "/Work Desk/poster.png", "old");
    EXPECT_TRUE(application->saveToDesktop("data\\poster.png", false)); // Windows separators
    EXPECT_EQ(testfiles::ReadFile(home + "/Work Desk/poster.png"), "poster");

    EXPECT_TRUE(application->saveToDocuments("data/poster.png", false));
    EXPECT_EQ(testfiles::ReadFile(home + "/Docs/poster.png"), "poster");
    // Gives the path a copy to documents would take, without copying.
    EXPECT_EQ(application->getSavePathToDocuments("data/poster.png"), home + "/Docs/poster.png");
    EXPECT_EQ(application->getContentSavePath(), home + "/Docs");
}

TEST_F(DesktopServicesTest, CopiesFailWithoutAFileOrAFolder)
{
    // A path ending in a separator has no file name, and a folder is not a file; all of these are
    // refused.
    EXPECT_FALSE(application->saveToDesktop("data/", false));
    EXPECT_FALSE(application->saveToDesktop("data/missing.png", false));
    EXPECT_FALSE(application->saveToDesktop("data", false)); // a folder
    EXPECT_EQ(application->getSavePathToDocuments("data/"), "");

    // With the folder settings emptied, neither desktop nor documents folder is known, so copies
    // fail and the paths come back empty.
    testfiles::WriteFile(home + "/.config/user-dirs.dirs", "");
    EXPECT_FALSE(application->saveToDesktop("data/poster.png", false));
    EXPECT_FALSE(application->saveToDocuments("data/poster.png", false));
    EXPECT_EQ(application->getSavePathToDocuments("data/poster.png"), "");
    EXPECT_EQ(application->getContentSavePath(), "");
}

TEST_F(DesktopServicesTest, PathsOutsideTheProgramFolderAreRefused)
{
    testfiles::LogCapture log;
    // Each of these leaves the program folder through a ".." part or starts at the root with
    // either separator.
    const char* paths[] = {"../secret.txt", "data/../../secret.txt", "..\\secret.txt",
                           "/etc/hostname", "\\etc\\hostname", ".."};
    for (const char* path : paths) {
        EXPECT_FALSE(application->saveToDesktop(path, false)) << path;
        EXPECT_FALSE(application->saveToDocuments(path, false)) << path;
    }
    EXPECT_FALSE(testfiles::FileExists(home + "/Work Desk/secret.txt"));
    EXPECT_FALSE(testfiles::FileExists(home + "/Work Desk/hostname"));
    EXPECT_FALSE(testfiles::FileExists(home + "/Docs/secret.txt"));
    EXPECT_EQ(application->getSavePathToDocuments(".."), "");
}

TEST(ContentPathTest, KeepsPathsInsideTheFolder)
{
    struct Case {
        const char* path;
        bool accepted;
        const char* cleaned;
        const char* fileName;
    };
    // Backslashes become slashes and "." parts are kept; ".." is refused only as a whole path
    // part, not inside a name such as "a..b"; a trailing slash leaves an empty file name.
    const Case cases[] = {
        {"data/poster.png", true, "data/poster.png", "poster.png"},
        {"data\\sub\\a.txt", true, "data/sub/a.txt", "a.txt"},
        {"plain", true, "plain", "plain"},
        {"data/", true, "data/", ""},
        {"a/./b", true, "a/./b", "b"},
        {"a..b/c..", true, "a..b/c..", "c.."},
        {"../x", false, "", ""},
        {"a/../x", false, "", ""},
        {"a/..", false, "", ""},
        {"/abs", false, "", ""},
        {"\\abs", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string cleaned;
        EXPECT_EQ(wf::ToContentPath(c.path, cleaned), c.accepted) << c.path;
        if (c.accepted) {
            EXPECT_EQ(cleaned, c.cleaned) << c.path;
            EXPECT_EQ(wf::ContentFileName(cleaned), c.fileName) << c.path;
        }
    }
}

TEST_F(DesktopServicesTest, RunsAProgramWithItsArgumentsAndWaits)
{
    AddProgram("tools/report args");
    // The argument text is split without a shell: double quotes group words and backslash-escaped
    // quotes stay inside them, while single quotes, $HOME and ";ls" pass through as plain text.
    Start(false);
    application->runProcess("tools/report args",
                            "\"two words\" \"say \\\"hi\\\"\" 'single' $HOME ;ls");
    EXPECT_EQ(testfiles::ReadFile(folder.path() + "program/tools/args.txt"),
              "[two words]\n[say \"hi\"]\n['single']\n[$HOME]\n[;ls]\n");
    // Back as it was: full screen, not minimised.
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_FALSE(application->GetWindowHandle()->IsMinimised());

    // Backslashes as scripts for Windows write them.
    std::remove((folder.path() + "program/tools/args.txt").c_str());
    application->runProcess("tools\\report args", "");
    EXPECT_TRUE(testfiles::FileExists(folder.path() + "program/tools/args.txt"));
}

TEST_F(DesktopServicesTest, RunningRefusesPathsOutsideTheFolderAndSurvivesMissingPrograms)
{
    AddProgram("tools/report args");
    folder.AddFile("outside/report args",
                   testfiles::ReadFile(folder.path() + "program/tools/report args"));
    chmod((folder.path() + "outside/report args").c_str(), 0755);
    Start(true);
    testfiles::LogCapture log;
    // A relative escape and an absolute path are both refused, with one error log line each and no
    // run.
    application->runProcess("../outside/report args", "x");
    application->runProcess(folder.path() + "outside/report args", "x");
    EXPECT_FALSE(testfiles::FileExists(folder.path() + "outside/args.txt"));
    EXPECT_EQ(log.lines().size(), 2u); // one error line each
    // A missing program leaves the windowed state and the window as they were.
    application->runProcess("tools/missing", "x");
    EXPECT_TRUE(engine->System_GetStateBool(ENGINE_WINDOWED));
    EXPECT_FALSE(application->GetWindowHandle()->IsMinimised());
}

TEST_F(DesktopServicesTest, ScreensaverRegistrationRecordsTheProgramBesideTheGame)
{
    // A dot in a folder name is not the file's extension.
    application->SetProgramPath(folder.path() + "my.games/vellmoor");
    application->setAsScreensaver(true);
    // Without the .scr file beside the program, nothing is recorded.
    EXPECT_EQ(Setting("SCRNSAVE.EXE"), ""); // no screensaver program there: nothing recorded
    EXPECT_EQ(Setting("ScreenSaveActive"), "");

    folder.AddFile("my.games/vellmoor.scr", "");
    application->setAsScreensaver(true);
    EXPECT_EQ(Setting("SCRNSAVE.EXE"), folder.path() + "my.games/vellmoor.scr");
    EXPECT_EQ(Setting("ScreenSaveActive"), "1");
    // The settings file lies inside the user data folder.
    EXPECT_EQ(application->GetDesktopSettingsPath().rfind(application->GetUserDataFolder(), 0),
              0u);

    folder.AddFile("bin/Game.scr", "");
    application->SetProgramPath(folder.path() + "bin/Game.exe");
    application->setAsScreensaver(true);
    EXPECT_EQ(Setting("SCRNSAVE.EXE"), folder.path() + "bin/Game.scr");

    // Unregistering clears the recorded program.
    application->setAsScreensaver(false);
    EXPECT_EQ(Setting("SCRNSAVE.EXE"), "");
}

TEST_F(DesktopServicesTest, WallpaperIsRecordedAndSetOnGnome)
{
    AddRecordingTool("gsettings");
    // WallpaperStyle 2 and TileWallpaper 0 are recorded on any desktop, but the settings tool is
    // called only when the current desktop names GNOME.
    application->setWallpaper("data/poster.png");
    EXPECT_EQ(Setting("WallpaperStyle"), "2");
    EXPECT_EQ(Setting("TileWallpaper"), "0");
    EXPECT_FALSE(testfiles::FileExists(folder.path() + "gsettings.txt")); // not GNOME

    // XDG_CURRENT_DESKTOP may list several names separated by colons; one of them matching is
    // enough.
    environment.Set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    folder.AddFile("program/data/my poster.png", "poster");
    application->setWallpaper("data\\my poster.png");
    // The blank in the file name appears as %20 in the file URI.
    const std::string uri = "file://" + folder.path() + "program/data/my%20poster.png";
    const std::string calls = testfiles::ReadFile(folder.path() + "gsettings.txt");
    EXPECT_NE(calls.find("[set]\n[org.gnome.desktop.background]\n[picture-uri]\n[" + uri + "]\n"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("[picture-options]\n[stretched]\n"), std::string::npos) << calls;
}

TEST_F(DesktopServicesTest, OpensTargetsWithTheDesktopOpener)
{
    AddRecordingTool("xdg-open");
    // The whole target reaches the opener as one argument; its blanks and "&" do not split it.
    application->OpenWithShell("https://example.org/a b?x=1&y=2");
    EXPECT_EQ(WaitForRecord("xdg-open"), "[https://example.org/a b?x=1&y=2]\n");
}

TEST_F(DesktopServicesTest, ATargetStartingWithADashIsNotReadAsAnOption)
{
    AddRecordingTool("xdg-open");
    // A target starting with a dash gets "./" in front, so the opener takes it as a file rather
    // than an option.
    application->OpenWithShell("--help.txt");
    EXPECT_EQ(WaitForRecord("xdg-open"), "[./--help.txt]\n");
}

} // namespace

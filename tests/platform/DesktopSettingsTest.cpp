// The file that keeps the desktop values the game records.
#include "../foundation/FileTestSupport.h"
#include "platform/DesktopSettings.h"

#include <gtest/gtest.h>

namespace {

// Each set rewrites the file. Replacing a key moves its line after the others, so ScreenSaveActive
// comes first in the expected text.
TEST(DesktopSettingsTest, SetsReplacesAndRemovesValues)
{
    testfiles::TempFolder folder;
    platform::DesktopSettings settings(folder / "desktop.cfg");
    std::string value;
    EXPECT_FALSE(settings.GetValue("SCRNSAVE.EXE", value));
    EXPECT_TRUE(settings.RemoveValue("SCRNSAVE.EXE")); // absent is fine

    EXPECT_TRUE(settings.SetValue("SCRNSAVE.EXE", "/opt/game/a=b.scr"));
    EXPECT_TRUE(settings.SetValue("ScreenSaveActive", "1"));
    EXPECT_TRUE(settings.SetValue("SCRNSAVE.EXE", "/opt/game/game.scr"));
    EXPECT_EQ(testfiles::ReadFile(folder / "desktop.cfg"),
              "ScreenSaveActive=1\nSCRNSAVE.EXE=/opt/game/game.scr\n");
    ASSERT_TRUE(settings.GetValue("SCRNSAVE.EXE", value));
    EXPECT_EQ(value, "/opt/game/game.scr");

    // Removing rewrites the file without that key's line. The other key's line stays as it was.
    EXPECT_TRUE(settings.RemoveValue("SCRNSAVE.EXE"));
    EXPECT_FALSE(settings.GetValue("SCRNSAVE.EXE", value));
    EXPECT_EQ(testfiles::ReadFile(folder / "desktop.cfg"), "ScreenSaveActive=1\n");
}

// A key with "=" in it, an empty key or a value with a line break is refused with false, and a
// refused set writes no file at all.
TEST(DesktopSettingsTest, RefusesWhatALineCannotHold)
{
    testfiles::TempFolder folder;
    platform::DesktopSettings settings(folder / "desktop.cfg");
    EXPECT_FALSE(settings.SetValue("a=b", "1"));
    EXPECT_FALSE(settings.SetValue("", "1"));
    EXPECT_FALSE(settings.SetValue("Wallpaper", "two\nlines"));
    EXPECT_FALSE(testfiles::FileExists(folder / "desktop.cfg"));

    // The folder in this path does not exist, so the write fails and SetValue reports it with
    // false.
    platform::DesktopSettings unwritable(folder / "no folder/desktop.cfg");
    EXPECT_FALSE(unwritable.SetValue("TileWallpaper", "0"));
}

} // namespace

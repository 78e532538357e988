// The settings files: the desktop values file and the ini reader and writer.
#include "engine/IniFile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/DesktopSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is read for "Language" first, then "Windowed" is written and read back, so the
    // reader runs both on the raw input and on what the writer left in the file.
    const std::string path = fuzz::WriteScratchFile("settings.ini", data, size);
    std::string value;
    IniFile::Read(path, "SYSTEM", "Language", value);
    IniFile::Write(path, "SYSTEM", "Windowed", "1");
    IniFile::Read(path, "SYSTEM", "Windowed", value);

    // The desktop reader gets its own untouched copy under another name, since IniFile::Write has
    // already changed settings.ini.
    fuzz::WriteScratchFile("desktop.ini", data, size);
    platform::DesktopSettings settings(fuzz::ScratchFolder() + "/desktop.ini");
    settings.GetValue("ScreenSaveActive", value);
    settings.SetValue("WallpaperStyle", "2");
    settings.RemoveValue("TileWallpaper");
    return 0;
}

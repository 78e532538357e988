#pragma once

#include <string>

namespace platform {

// Whether a GNOME desktop runs this session (XDG_CURRENT_DESKTOP names it)
// and its settings tool is installed.
bool IsGnomeDesktopAvailable();

// Makes the image (an absolute path) the desktop background, stretched over
// the screen, through GNOME's settings tool. False when there is no GNOME
// desktop or the tool refused.
bool SetDesktopWallpaper(const std::string& imagePath);

} // namespace platform

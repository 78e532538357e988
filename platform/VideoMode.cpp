#include "platform/VideoMode.h"

#include "platform/Display.h"

namespace platform {

bool GetDesktopVideoMode(VideoMode& mode)
{
    const DisplayMode desktop = GetDesktopMode();
    if (desktop.width <= 0 || desktop.height <= 0)
        return false;
    mode.width = desktop.width;
    mode.height = desktop.height;
    mode.format = PixelFormat::X8R8G8B8;
    return true;
}

std::vector<VideoMode> ListVideoModes()
{
    std::vector<VideoMode> modes;
    for (const DisplayMode& size : ListDisplayModes()) {
        if (size.width <= 0 || size.height <= 0)
            continue;
        // Full screen scales the back buffer into a desktop-sized window, so
        // either depth can be shown at every size.
        modes.push_back({size.width, size.height, PixelFormat::R5G6B5});
        modes.push_back({size.width, size.height, PixelFormat::X8R8G8B8});
    }
    return modes;
}

} // namespace platform

/*
 * Reports the main display's desktop mode, the full-screen sizes to offer and the window
 * decoration sizes, all through SDL. GetDesktopMode reads display 0 and then lets an environment
 * override replace the size. ListDisplayModes filters a fixed list of standard sizes against that
 * mode.
 */
#include "platform/Display.h"

#include "platform/VideoSystem.h"
#include "platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// The usual monitor sizes, 4:3, 16:10 and 16:9.
const DisplayMode kStandardSizes[] = {
    {640, 480, 0},   {720, 480, 0},   {720, 576, 0},   {800, 600, 0},   {1024, 768, 0},
    {1152, 864, 0},  {1280, 720, 0},  {1280, 768, 0},  {1280, 800, 0},  {1280, 960, 0},
    {1280, 1024, 0}, {1360, 768, 0},  {1366, 768, 0},  {1440, 900, 0},  {1600, 900, 0},
    {1600, 1200, 0}, {1680, 1050, 0}, {1920, 1080, 0}, {1920, 1200, 0}, {2560, 1440, 0},
    {2560, 1600, 0}, {3840, 2160, 0},
};

bool ReadSizeOverride(int& width, int& height)
{
    const char* text = std::getenv("VELLMOOR_DESKTOP_SIZE");
    if (!text)
        return false;
    int w = 0, h = 0;
    char end = 0;
    // Exactly two numbers must parse: "1280x720p" also fills end and returns 3, so it is rejected,
    // as are sizes that are zero or negative.
    if (std::sscanf(text, "%dx%d%c", &w, &h, &end) != 2 || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

} // namespace

DisplayMode GetDesktopMode()
{
    DisplayMode mode;
    SDL_DisplayMode desktop{};
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        mode.width = desktop.w;
        mode.height = desktop.h;
        mode.refreshRate = desktop.refresh_rate;
    }
    // The override applies even when video failed, so a run without a display still gets a size,
    // with refresh rate 0.
    ReadSizeOverride(mode.width, mode.height);
    return mode;
}

std::vector<DisplayMode> ListDisplayModes()
{
    const DisplayMode desktop = GetDesktopMode();
    std::vector<DisplayMode> modes;
    if (desktop.width <= 0 || desktop.height <= 0)
        return modes;
    for (DisplayMode mode : kStandardSizes) {
        // A standard size equal to the desktop is skipped so that the desktop itself, pushed after
        // the loop, appears only once.
        if (mode.width <= desktop.width && mode.height <= desktop.height &&
            !(mode.width == desktop.width && mode.height == desktop.height)) {
            mode.refreshRate = desktop.refreshRate;
            modes.push_back(mode);
        }
    }
    modes.push_back(desktop);
    std::sort(modes.begin(), modes.end(), [](const DisplayMode& a, const DisplayMode& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return modes;
}

WindowFrame GetWindowFrame()
{
    // A thin border and a title bar of common desktop themes.
    WindowFrame frame;
    frame.borderWidth = 3;
    frame.borderHeight = 3;
    frame.captionHeight = 24;
    Window* window = Window::Only();
    if (window && !window->IsFullScreen()) {
        int top = 0, left = 0, bottom = 0, right = 0;
        // SDL's top includes the title bar, so top 30 and bottom 4 give a caption of 26; a top of
        // 0, as before the window is shown, keeps the defaults.
        if (SDL_GetWindowBordersSize(window->GetSdlWindow(), &top, &left, &bottom, &right) == 0 &&
            top > 0) {
            frame.borderWidth = std::max(left, right);
            frame.borderHeight = bottom;
            frame.captionHeight = std::max(top - bottom, 0);
        }
    }
    return frame;
}

} // namespace platform

#pragma once

#include <vector>

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0; // Hz; 0 when unknown
};

// The desktop of the main display. The environment variable
// VELLMOOR_DESKTOP_SIZE ("1280x720") replaces its size, so that the windowed
// and the forced full-screen start can both be tried without a display.
// All zero when the window system cannot start.
DisplayMode GetDesktopMode();

// The sizes a full-screen game may ask for: the standard sizes that fit the
// desktop, and the desktop itself, smallest width first (then smallest
// height). Full screen never switches the display mode, so every one of
// them is shown scaled on the desktop.
std::vector<DisplayMode> ListDisplayModes();

// The decoration the window manager puts around a framed window: the border
// on the left and right (each), on the top and bottom below the title bar
// (each), and the title bar's height.
struct WindowFrame {
    int borderWidth = 0;
    int borderHeight = 0;
    int captionHeight = 0;
};

// Measured on a framed window on screen where the window manager tells
// (most do only once a window is shown); otherwise the usual figures.
WindowFrame GetWindowFrame();

} // namespace platform

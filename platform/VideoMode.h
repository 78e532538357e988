#pragma once

#include "platform/PixelFormat.h"

#include <vector>

namespace platform {

// A size and pixel format the graphics device can present full screen.
struct VideoMode {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::Unknown;
};

// The desktop as the graphics device sees it: its size (GetDesktopMode) in
// 32-bit colour. False when there is no desktop to read.
bool GetDesktopVideoMode(VideoMode& mode);

// The full-screen modes: every display size (ListDisplayModes) in 16-bit
// and in 32-bit colour, in that order, smallest size first. Never a mode of
// size 0; empty when there is no desktop.
std::vector<VideoMode> ListVideoModes();

} // namespace platform

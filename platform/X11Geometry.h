#pragma once

struct SDL_Window;

namespace platform {

// The size the X server gives the window's client area, asked of the server
// itself. Under X without a window manager nothing carries out a full-screen
// request, yet SDL then reports the desktop's size; this is the real one.
// False when the window is not an X window or the server does not answer.
bool QueryX11ClientSize(SDL_Window* window, int& width, int& height);

// False when the window is an X window and no window manager runs on its
// server (none has announced itself on the root window): nobody would carry
// out a full-screen request. True for any other window.
bool X11WindowManagerRuns(SDL_Window* window);

} // namespace platform

#include "platform/X11Geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

// Kept apart from the rest of the layer: Xlib's names (Window, None, Bool)
// would clash with ours.
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {

bool QueryX11ClientSize(SDL_Window* window, int& width, int& height)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    // Requests sent before (a resize, a full-screen switch) are carried out
    // first.
    XSync(display, False);
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) ||
        w == 0 || h == 0)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

bool X11WindowManagerRuns(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // A running window manager names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &remaining, &data);
    const bool announced = status == Success && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return announced;
#else
    (void)window;
    return true;
#endif
}

} // namespace platform

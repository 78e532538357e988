/*
 * Wraps SDL windows made for OpenGL and keeps every live one in a process-wide list, so that
 * events can be routed by id (FromId) or to the sole window (Only). Create starts video, places
 * the window, then switches it to full screen through SetFullScreen, which chooses between SDL's
 * desktop full screen and a borderless window of desktop size. After each change of size or mode
 * the client-area size is re-read from X11, with SDL's figure as the fallback. When a picture size
 * is set, pointer positions are converted through FitPicture: ToPicture maps client pixels down
 * with floor division, and WarpCursor maps picture pixels up to pixel centres.
 */
#include "platform/Window.h"

#include "foundation/RegularFile.h"
#include "platform/Cursor.h"
#include "platform/Display.h"
#include "platform/VideoSystem.h"
#include "platform/WindowProcedure.h"
#include "platform/X11Geometry.h"

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace platform {
namespace {

std::vector<Window*>& LiveWindows()
{
    // Never destroyed: an engine core kept until the process ends (the texts
    // store holds one) closes its window and device during the exit.
    static auto* windows = new std::vector<Window*>;
    return *windows;
}

// Full screen without a display mode switch: the desktop as the window
// system reports it is covered the window system's way; a desktop size set
// for tests is covered by a plain borderless window of that size.
bool DesktopIsOverridden(const DisplayMode& desktop)
{
    SDL_DisplayMode real{};
    // When the real desktop cannot be read, the desktop counts as overridden, so the borderless
    // path is taken.
    if (SDL_GetDesktopDisplayMode(0, &real) != 0)
        return true;
    return real.w != desktop.width || real.h != desktop.height;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error)
{
    if (!StartVideo(error))
        return nullptr;
    const DisplayMode desktop = GetDesktopMode();
    Uint32 flags = SDL_WINDOW_OPENGL | (settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // Centring uses GetDesktopMode's size: a desktop 1920 wide and a width of 800 give x = 560; a
    // window wider than the desktop gets a negative x.
    int x = settings.x == WindowSettings::kCentered ? (desktop.width - settings.width) / 2
                                                    : settings.x;
    int y = settings.y == WindowSettings::kCentered ? (desktop.height - settings.height) / 2
                                                    : settings.y;
    int width = settings.width;
    int height = settings.height;
    if (settings.fullScreen) {
        x = 0;
        y = 0;
        width = desktop.width;
        height = desktop.height;
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    }
    // A zero or negative requested size still creates a 1 x 1 window.
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), x, y, std::max(width, 1),
                                          std::max(height, 1), flags);
    if (!window) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window(window, settings.procedure));
    // This must be set before SetFullScreen, because ApplyKeyboardGrab reads it there.
    result->grabKeyboardInFullScreen_ = settings.grabKeyboardInFullScreen;
    if (settings.fullScreen)
        result->SetFullScreen();
    return result;
}

Window::Window(SDL_Window* window, WindowProcedure* procedure)
    : window_(window), id_(SDL_GetWindowID(window)), procedure_(procedure)
{
    // The window is registered here and removed in the destructor, so FromId and Only see only
    // windows that are alive.
    LiveWindows().push_back(this);
}

Window::~Window()
{
    auto& windows = LiveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    SDL_DestroyWindow(window_);
}

void Window::SetTitle(const std::string& title)
{
    SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::SetIcon(const uint32_t* argbPixels, int width, int height)
{
    if (!argbPixels || width <= 0 || height <= 0)
        return false;
    // The surface wraps the caller's pixels at a pitch of width * 4 bytes, so rows must be tightly
    // packed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argbPixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool Window::SetIconFromFile(const std::string& path)
{
    int width = 0, height = 0, channels = 0;
    // Opening a FIFO would wait for a writer.
    if (!ph::IsRegularFile(path))
        return false;
    // Asking for 4 channels yields 8-bit RGBA whatever the file holds, which is why the surface is
    // RGBA32 with a pitch of width * 4; channels receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return false;
    bool done = false;
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window_, surface);
        SDL_FreeSurface(surface);
        done = true;
    }
    // The image is freed whether or not the surface could be made.
    stbi_image_free(pixels);
    return done;
}

void Window::Show()
{
    SDL_ShowWindow(window_);
}

void Window::Minimise()
{
    SDL_MinimizeWindow(window_);
}

void Window::Restore()
{
    SDL_RestoreWindow(window_);
}

bool Window::IsMinimised() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::TakeFocus()
{
    SDL_RaiseWindow(window_);
}

void Window::SetFullScreen()
{
    const DisplayMode desktop = GetDesktopMode();
    // Without a window manager a full-screen request is left undone (the
    // window kept its size and place): the window covers the desktop itself.
    if (DesktopIsOverridden(desktop) || !X11WindowManagerRuns(window_)) {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, 0, 0);
        SDL_SetWindowSize(window_, std::max(desktop.width, 1), std::max(desktop.height, 1));
    } else {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // Always on top in both paths.
    SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
    fullScreen_ = true;
    ApplyKeyboardGrab();
    // Re-read last, so that the cached size matches the new state.
    RefreshAreaSize();
}

void Window::SetWindowed(const WindowRect& clientArea)
{
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowAlwaysOnTop(window_, SDL_FALSE);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, std::max(clientArea.width, 1), std::max(clientArea.height, 1));
    SDL_SetWindowPosition(window_, clientArea.x, clientArea.y);
    fullScreen_ = false;
    ApplyKeyboardGrab();
    RefreshAreaSize();
}

void Window::GetAreaSize(int& width, int& height) const
{
    // A positive cached width means the X11 query succeeded; otherwise SDL's own figure is used.
    if (areaWidth_ > 0) {
        width = areaWidth_;
        height = areaHeight_;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

void Window::GetDrawableSize(int& width, int& height) const
{
    if (areaWidth_ > 0) {
        width = areaWidth_;
        height = areaHeight_;
    } else {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
}

void Window::RefreshAreaSize()
{
    // On failure both values are zeroed, which sends the getters back to SDL.
    if (!QueryX11ClientSize(window_, areaWidth_, areaHeight_)) {
        areaWidth_ = 0;
        areaHeight_ = 0;
    }
}

bool Window::IsFullScreen() const
{
    return fullScreen_;
}

void Window::SetKeyboardGrabInFullScreen(bool grab)
{
    grabKeyboardInFullScreen_ = grab;
    ApplyKeyboardGrab();
}

bool Window::IsKeyboardGrabbed() const
{
    // The grab is asked for; the window system applies it while the window
    // has the keyboard focus.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_KEYBOARD_GRABBED) != 0;
}

void Window::ApplyKeyboardGrab()
{
    // The grab is on only while full screen and requested together, so SetWindowed releases it.
    SDL_SetWindowKeyboardGrab(window_, fullScreen_ && grabKeyboardInFullScreen_ ? SDL_TRUE
                                                                                : SDL_FALSE);
}

WindowRect Window::GetClientArea() const
{
    WindowRect area;
    SDL_GetWindowPosition(window_, &area.x, &area.y);
    GetAreaSize(area.width, area.height);
    return area;
}

void Window::SetCursorVisible(bool visible)
{
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::SetCursor(Cursor* cursor)
{
    if (cursor)
        cursor->Apply();
}

WindowRect FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight)
{
    WindowRect shown;
    // Any non-positive size gives an all-zero rectangle, which callers recognise by its width.
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return shown;
    // Full width is tried first. For a 640 x 480 picture in 1920 x 1080: height = 480 * 1920 / 640
    // = 1440 > 1080, so height becomes 1080, width = 640 * 1080 / 480 = 1440, x = 240, y = 0;
    // 64-bit products avoid overflow.
    shown.width = areaWidth;
    shown.height = static_cast<int>(static_cast<long long>(pictureHeight) * areaWidth / pictureWidth);
    if (shown.height > areaHeight) {
        shown.height = areaHeight;
        shown.width = static_cast<int>(static_cast<long long>(pictureWidth) * areaHeight / pictureHeight);
    }
    shown.x = (areaWidth - shown.width) / 2;
    shown.y = (areaHeight - shown.height) / 2;
    return shown;
}

namespace {

// Floor division: positions left of or above the picture stay negative.
int FloorDivide(long long numerator, long long denominator)
{
    long long quotient = numerator / denominator;
    // C++ division truncates toward zero, so -1 / 2 gives 0, and this step lowers it to -1.
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return static_cast<int>(quotient);
}

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

} // namespace

void Window::SetPictureSize(int width, int height)
{
    // Both are set or cleared together: a non-positive width or height clears both.
    pictureWidth_ = width > 0 && height > 0 ? width : 0;
    pictureHeight_ = width > 0 && height > 0 ? height : 0;
}

void Window::GetPictureSize(int& width, int& height) const
{
    if (pictureWidth_ > 0) {
        width = pictureWidth_;
        height = pictureHeight_;
    } else {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

void Window::ToPicture(int& x, int& y) const
{
    // With no picture size set, positions stay in client-area pixels.
    if (pictureWidth_ <= 0)
        return;
    int areaWidth = 0, areaHeight = 0;
    GetAreaSize(areaWidth, areaHeight);
    if (areaWidth == pictureWidth_ && areaHeight == pictureHeight_)
        return;
    const WindowRect shown = FitPicture(pictureWidth_, pictureHeight_, areaWidth, areaHeight);
    if (shown.width <= 0 || shown.height <= 0)
        return;
    // With the 1440-wide picture shown at x = 240: client x 240 gives 0, while 239 gives
    // floor(-640 / 1440) = -1, outside the picture.
    x = FloorDivide(static_cast<long long>(x - shown.x) * pictureWidth_, shown.width);
    y = FloorDivide(static_cast<long long>(y - shown.y) * pictureHeight_, shown.height);
}

void Window::WarpCursor(int x, int y)
{
    if (pictureWidth_ > 0) {
        int areaWidth = 0, areaHeight = 0;
        GetAreaSize(areaWidth, areaHeight);
        const WindowRect shown = FitPicture(pictureWidth_, pictureHeight_, areaWidth, areaHeight);
        if (shown.width > 0 && shown.height > 0) {
            // The middle of the picture pixel, so that mapping back gives it.
            // Wide arithmetic: any int position (a script's, far outside the
            // picture) maps without overflow.
            x = ClampToInt(shown.x + ((2LL * x + 1) * shown.width) / (2LL * pictureWidth_));
            y = ClampToInt(shown.y + ((2LL * y + 1) * shown.height) / (2LL * pictureHeight_));
        }
    }
    SDL_WarpMouseInWindow(window_, x, y);
}

void Window::GetCursorPosition(int& x, int& y) const
{
    SDL_Window* focus = SDL_GetMouseFocus();
    // With the pointer outside every window the window system still knows
    // where it last was relative to the window it left.
    if (focus == window_ || focus == nullptr) {
        SDL_GetMouseState(&x, &y);
    } else {
        int globalX = 0, globalY = 0, left = 0, top = 0;
        // The pointer is over another window, whose coordinates SDL_GetMouseState would report, so
        // the global position is made relative to this window.
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(window_, &left, &top);
        x = globalX - left;
        y = globalY - top;
    }
    ToPicture(x, y);
}

void Window::SetMouseCapture(bool captured)
{
    // Not every window system can capture; the window then simply receives
    // mouse messages while the pointer is over it.
    SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

bool Window::IsMouseOverClient() const
{
    return SDL_GetMouseFocus() == window_;
}

void Window::Deliver(const WindowMessage& message)
{
    // Without a procedure the message is dropped.
    if (procedure_)
        procedure_->HandleMessage(*this, message);
}

Window* Window::FromId(uint32_t id)
{
    for (Window* window : LiveWindows()) {
        if (window->id_ == id)
            return window;
    }
    return nullptr;
}

Window* Window::Only()
{
    const auto& windows = LiveWindows();
    // With several windows open, null is returned even though one of them might be the target.
    return windows.size() == 1 ? windows.front() : nullptr;
}

} // namespace platform

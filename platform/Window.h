#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class Cursor;
class WindowProcedure;
struct WindowMessage;

// A rectangle on the desktop in pixels.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a picture of one size is shown in an area of another: the largest
// size of the picture's shape that fits, centred (bars fill the rest).
WindowRect FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// How a window starts. The defaults make a visible 800 x 600 window centred
// on the desktop.
struct WindowSettings {
    static constexpr int kCentered = INT_MIN;

    std::string title = "Engine";
    // The client area: its top-left corner on the desktop (kCentered centres
    // it) and its size.
    int x = kCentered;
    int y = kCentered;
    int width = 800;
    int height = 600;
    // Full screen: a borderless window covering the desktop, above others.
    bool fullScreen = false;
    bool visible = true;
    // While full screen the window takes every key, the desktop's own
    // combinations included (a keyboard grab), so that the system key does
    // not throw the player out of the game.
    bool grabKeyboardInFullScreen = false;
    // Receives the window's messages; not owned, must outlive the window.
    WindowProcedure* procedure = nullptr;
};

// One top-level window of the window system. Made for OpenGL drawing; full
// screen never changes the display mode (the drawing is scaled instead).
class Window {
public:
    // Null when the window system or the window cannot be made; error then
    // holds the reason.
    static std::unique_ptr<Window> Create(const WindowSettings& settings,
                                          std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetTitle(const std::string& title);
    // Pixels are 32-bit ARGB values, rows top to bottom.
    bool SetIcon(const uint32_t* argbPixels, int width, int height);
    // A PNG, JPEG, BMP or TGA file; false leaves the icon as it was.
    bool SetIconFromFile(const std::string& path);

    void Show();
    void Minimise();
    void Restore();
    bool IsMinimised() const;
    // Brings the window to the front and gives it the keyboard.
    void TakeFocus();

    // Full screen covers the desktop (GetDesktopMode) without a frame;
    // windowed places the client area at the rectangle with a frame.
    void SetFullScreen();
    void SetWindowed(const WindowRect& clientArea);
    bool IsFullScreen() const;
    // See WindowSettings::grabKeyboardInFullScreen; takes effect at once.
    void SetKeyboardGrabInFullScreen(bool grab);
    // The keyboard grab is on (it acts while the window has the focus).
    bool IsKeyboardGrabbed() const;
    // The client area's position on the desktop and its size.
    WindowRect GetClientArea() const;
    // The client area's size in pixels as the window system really gave it
    // (SDL's figure can run ahead of a request nothing carried out).
    void GetAreaSize(int& width, int& height) const;
    // The same for the GL drawable (in pixels where they differ from the
    // window system's units).
    void GetDrawableSize(int& width, int& height) const;
    // Asks the window system for that size again; called after every
    // change of size or of full-screen state.
    void RefreshAreaSize();

    // The picture drawn into the window (the graphics device's back buffer).
    // When the client area has another size (full screen covers the whole
    // desktop) the picture is shown fitted (FitPicture), and every pointer
    // position of this window — messages, GetCursorPosition, WarpCursor — is
    // in picture pixels, as if the display had switched to the picture's
    // size. 0 x 0 (the default) means the client area's own size.
    void SetPictureSize(int width, int height);
    // The picture's size, or the client area's when none is set.
    void GetPictureSize(int& width, int& height) const;
    // A client-area position to picture pixels (floor division).
    void ToPicture(int& x, int& y) const;

    // The pointer over this window: visible or not, its shape, its position.
    void SetCursorVisible(bool visible);
    void SetCursor(Cursor* cursor);
    void WarpCursor(int x, int y);
    // The pointer in picture pixels (may lie outside the picture).
    void GetCursorPosition(int& x, int& y) const;
    // While captured the window keeps receiving mouse messages when the
    // pointer leaves it (where the window system allows it).
    void SetMouseCapture(bool captured);
    // The pointer lies over this window's client area and no other window
    // covers that spot.
    bool IsMouseOverClient() const;

    WindowProcedure* GetProcedure() const { return procedure_; }
    void SetProcedure(WindowProcedure* procedure) { procedure_ = procedure; }
    // Hands a message to the window procedure (nothing without one).
    void Deliver(const WindowMessage& message);

    // For the rest of the platform layer (the OpenGL device, the event source).
    SDL_Window* GetSdlWindow() const { return window_; }
    uint32_t GetId() const { return id_; }
    // The live window with this id, or null.
    static Window* FromId(uint32_t id);
    // The only live window, or null when there are none or several.
    static Window* Only();

private:
    Window(SDL_Window* window, WindowProcedure* procedure);
    void ApplyKeyboardGrab();

    SDL_Window* window_;
    uint32_t id_;
    WindowProcedure* procedure_;
    bool fullScreen_ = false;
    bool grabKeyboardInFullScreen_ = false;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    // The window system's own figure, 0 x 0 where it cannot be asked.
    int areaWidth_ = 0;
    int areaHeight_ = 0;
};

} // namespace platform

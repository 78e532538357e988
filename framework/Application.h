#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "foundation/Vector.h"
#include "framework/ApplicationWin32.h"
#include "framework/CompositeObject.h"
#include "framework/CursorDisplayMode.h"
#include "framework/Responder.h"
#include "framework/RunLoop.h"
#include "framework/RunLoopDelegate.h"
#include "framework/script/InvocationArg.h"

#include <cstdint>
#include <memory>

class Engine;

namespace platform {
class Cursor;
} // namespace platform

namespace pr {
class RenderContext;
class TextureCache;
} // namespace pr

namespace wf {

class Cursor;
class Element;

// The application object and the root of the scene tree. Everything drawn
// hangs below it; its run loop calls it once a frame and once per input
// event; it is the last responder of every chain; and through its window
// layer it owns the window and the desktop services.
//
// One instance per process (Instance); the program entry creates it, calls
// Init and Run, and deletes it. Init starts, in this order: file system base
// path, log file, the settings file copy, data/scripts/preinit.lua, the
// engine configuration, language, render context, window, device and
// renderer, texture cache, audio, random seed, the forced full screen, the
// console and the key responder.
class Application : public CompositeObject,
                    public RunLoopDelegate,
                    public Responder,
                    public ApplicationWin32 {
public:
    using MouseHandler = InvocationArg<ph::Vector<float>>;
    using ResponderOperation = bool (Responder::*)(InputEvent*);

    Application();
    // Releases, in order: the children, cursor and hovered element, the
    // scripts' state, the render context, the texture cache, the audio and
    // the engine.
    ~Application() override;

    // The process-wide application, or null.
    static Application* Instance();

    // The start-up sequence; false when the window or the renderer cannot be
    // made (the reason also goes to standard error).
    bool Init() override;
    // Runs frames until PerformExit or until the window closes.
    void Run();
    // Asks the run loop to stop at the start of the next frame.
    void PerformExit();

    // The root's frame update: audio fades, the scene, the cursor animation.
    bool update(float dt) override;

    // Run-loop delegate: one tick per frame, then one call per input event.
    void RunLoopTick(RunLoop* loop, float dt) override;
    void HandleEvent(RunLoop* loop, InputEvent* event) override;

    // Draws one frame: the scene in z order, then the cursor sprite.
    void RenderFrame();

    // Offers the event to first (null: this application) and on along the
    // next-responder links until a responder takes it.
    void DispatchToResponders(Responder* first, InputEvent* event, ResponderOperation operation);

    // The mouse in design coordinates, refreshed every frame and on every
    // mouse move.
    ph::Vector<float> GetMousePosition() const { return mousePosition_; }
    void UpdateMousePosition();

    // While tracking, every mouse move goes to the move handler and nothing
    // reaches the responders; releasing the left button ends it and calls
    // the end handler with the last position. Ignored while tracking runs
    // (the result is then 0); otherwise the result names this tracking, and
    // so does *tracking before the move handler first runs. Handlers that
    // point at a C++ object are started through a MouseTracking member of
    // that object, which ends them with it.
    uint32_t TrackMouse(MouseHandler* moveHandler, MouseHandler* endHandler,
                        uint32_t* tracking = nullptr);
    void HandleTrackingEvent(InputEvent* event);
    void StopMouseTracking();
    // Ends the named tracking, when it still runs, without calling its end
    // handler: the handlers' object is going away.
    void CancelMouseTracking(uint32_t tracking);
    bool IsTrackingMouse(uint32_t tracking) const
    {
        return tracking != 0 && tracking == tracking_ && IsTrackingMouse();
    }
    bool IsTrackingMouse() const { return (flags_ & kTrackingMouse) != 0; }

    // The taking responder for keys nobody else wants.
    bool KeyDown(InputEvent* event) override;

    // The element under the mouse, or null.
    Element* GetHoveredElement() const { return hovered_.Get(); }
    // First responder of key events.
    Responder* GetKeyResponder() const { return keyResponder_; }
    RunLoop* GetRunLoop() const { return runLoop_.Get(); }

    // The window became inactive or active: audio is suspended or resumed.
    virtual bool OnFocusLost();
    virtual bool OnFocusGained();
    // A warning the player must see; the system box unless a derived
    // application shows it its own way.
    virtual void ShowSystemMessage(const ph::string& caption, const ph::string& text);
    // After Alt+Enter: records the windowed state (no settings file here).
    virtual void SaveWindowedSetting();
    // Chooses the key responder: the open console, else this application.
    virtual void UpdateKeyResponder();
    // Scale drawing from design coordinates to the back buffer (once a
    // switch turned scaling on).
    virtual void BeginScreenScale(int frameStamp);
    virtual void EndScreenScale(int frameStamp);

    // --- Full screen ---------------------------------------------------------

    bool IsFullScreen() const;
    // Switches and recomputes the screen scale; windowed mode is refused
    // (with a warning) when the window cannot fit the desktop.
    void SetFullScreen(bool fullScreen);
    // The mode the window starts in; only Init reads it.
    void SetPreinitFullScreen(bool fullScreen) { fullScreenBeforeInit_ = fullScreen; }
    bool GetPreinitFullScreen() const { return fullScreenBeforeInit_; }
    // Once, at the end of Init: full screen, with a warning, when the game
    // is windowed and the window cannot fit the desktop.
    void ForceFullScreenIfNeeded();
    // Alt+Enter asks here first; false keeps full screen.
    bool ReportCannotSwitchWindowed();
    bool IsWindowedAllowed() const { return (flags_ & kWindowedNotAllowed) == 0; }
    // Drawing and mouse positions follow the screen scale.
    bool IsScaling() const { return (flagsWord_ & kScalingFlag) != 0; }

    void Minimize();
    // Forgets every cached texture; fonts stay.
    void DropTextureCache();

    // Design size, desktop size (as floats) and back-buffer size.
    float GetScreenWidth() const { return static_cast<float>(designWidth_); }
    float GetScreenHeight() const { return static_cast<float>(designHeight_); }
    float GetSystemScreenWidth() const { return static_cast<float>(desktopWidth_); }
    float GetSystemScreenHeight() const { return static_cast<float>(desktopHeight_); }
    int GetCurrentScreenWidth() const;
    int GetCurrentScreenHeight() const;

    // --- Cursor --------------------------------------------------------------

    void SetCursor(Cursor* cursor);
    Cursor* GetCursor() const { return cursor_.Get(); }
    ECursorDisplayMode GetCursorDisplayMode() const { return cursorDisplayMode_; }
    // Values outside 0 to 4 are only stored.
    void SetCursorDisplayMode(int mode);
    // The cursor sprite only; the system cursor follows the display mode.
    bool GetCursorVisible() const { return (flags_ & kCursorVisible) != 0; }
    void SetCursorVisible(bool visible);
    // Hides every cursor until the next input event.
    void autohideCursor();
    void RestoreAutohiddenCursor();
    // Moves the mouse, in window pixels.
    void SetMousePos(float x, float y);

    // --- Script-set state ----------------------------------------------------

    void SetScreenEffect(Object* effect) { screenEffect_ = effect; }
    void SetMaskStencil(bool maskStencil) { maskStencil_ = maskStencil; }
    bool GetMaskStencil() const { return maskStencil_; }

    // The settings file copied into the player's data folder.
    const ph::string& GetIniFileName() const { return iniFileName_; }
    void SetIniFileName(const ph::string& name) { iniFileName_ = name; }

protected:
    enum : uint32_t {
        kWindowedNotAllowed = 0x01,
        kForcingFullScreen = 0x02,
        kCursorVisible = 0x04,
        kTrackingMouse = 0x08,
        kWindowActive = 0x10,
        kCursorAutohidden = 0x20,
    };
    // Bit 0 of the window layer's flags word.
    static constexpr uint32_t kScalingFlag = 0x01;

    void SetKeyResponder(Responder* responder) { keyResponder_ = responder; }
    Responder* AsResponder() { return this; }
    // The main console (created on first use).
    Element* GetMainConsole() const;

    uint32_t GetFlags() const { return flags_; }

    // Whether a failed audio device is also shown in a warning box (it is
    // always logged). The screensaver starts silently instead.
    void SetAudioWarningShown(bool shown) { audioWarningShown_ = shown; }

private:
    static bool EngineRenderFunc();
    static bool EngineFocusLostFunc();
    static bool EngineFocusGainFunc();
    static bool EngineExitFunc();
    static bool EngineAfterToggleFunc();
    static bool EngineBeforeToggleFunc();

    void CopyIniFile();
    void ConfigureEngine();
    void OpenAudio();
    void AttachMainConsole();
    // The engine's mouse position, divided by the scale while scaling.
    ph::Vector<float> ReadMousePosition() const;
    // Hit-tests at the mouse position; on a change sends MouseExited to the
    // old element and MouseEntered to the new one. True when it changed.
    bool UpdateHoveredElement(InputEvent* event);
    // The system cursor and hidden-mouse state of a display mode.
    void ApplyCursorDisplayMode(int mode);
    void SetSystemCursorToArrow();
    // The cursor's own system cursor, or null (no cursor, or none of its own).
    platform::Cursor* CursorSystemCursor() const;
    void UpdateCursorAnimation(float dt);
    void DrawCursor();
    void CreateTextureCache();
    void DestroyTextureCache();
    // Makes the window system show the cursor chosen now, without waiting
    // for the mouse to move.
    void RefreshSystemCursor();
    ph::string Text(const char* key) const;

    static Application* instance_;

    // Not counted: set from Lua, never used here.
    Object* screenEffect_ = nullptr;
    bool maskStencil_ = false;
    uint32_t flags_ = kCursorVisible | kWindowActive;
    ph::Pointer<RunLoop> runLoop_;
    ph::Vector<float> mousePosition_;
    ph::Pointer<Cursor> cursor_;
    ECursorDisplayMode cursorDisplayMode_ = kCursorArrow;
    ECursorDisplayMode savedCursorDisplayMode_ = kCursorArrow;
    // Not counted: UpdateKeyResponder sets it whenever the chain changes.
    Responder* keyResponder_ = nullptr;
    ph::Pointer<Element> hovered_;
    ph::Pointer<MouseHandler> trackingMoveHandler_;
    ph::Pointer<MouseHandler> trackingEndHandler_;
    int trackedKey_ = -1;
    // Names the latest tracking; 0 is never used.
    uint32_t tracking_ = 0;
    // Set while the end handler runs, so that it cannot end tracking again.
    bool endingTracking_ = false;
    bool fullScreenBeforeInit_ = true;
    int iconResourceId_ = 101;
    ph::string iniFileName_ = "app.ini";
    bool audioWarningShown_ = true;

    // One reference for the object's whole life.
    Engine* engine_ = nullptr;
    std::unique_ptr<pr::RenderContext> renderContext_;
    std::unique_ptr<pr::TextureCache> textureCache_;
};

// The process-wide application's mouse position (design coordinates).
ph::Vector<float> GetMousePos();

} // namespace wf

#pragma once

#include "platform/WindowProcedure.h"

#include <climits>

namespace wf {

class ApplicationBase;

// The application window's message handling: focus changes, painting, the
// cursor, keys and mouse as queued engine input, Alt+Enter (full screen),
// Alt+F4 (quit without asking) and the close button (asks CanExit). While
// full screen the window holds the keyboard; the desktop's window-switcher
// keys then leave full screen first (see HandleSwitcherKey).
class ApplicationWindowProcedure final : public platform::WindowProcedure {
public:
    // The application owns this procedure and detaches it from the window
    // before it goes, so the link never dangles.
    explicit ApplicationWindowProcedure(ApplicationBase& application)
        : application_(application)
    {
    }

    void HandleMessage(platform::Window& window, const platform::WindowMessage& message) override;

private:
    // Win+Tab or Alt+Tab while the game is active and full screen: switch to
    // windowed mode for the desktop's switcher and return to full screen a
    // second after the window is active again. True when the key was taken.
    bool HandleSwitcherKey(const platform::WindowMessage& message);
    void KeyDownEvent(const platform::WindowMessage& message);
    // The close command: asks CanExit; when allowed, the engine stops being
    // active and the main loop ends.
    void Close();

    ApplicationBase& application_;
    // The last pointer position queued, so that a repeated one is not.
    int lastMouseX_ = INT_MIN;
    int lastMouseY_ = INT_MIN;
};

} // namespace wf

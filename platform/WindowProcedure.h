#pragma once

namespace platform {

class Window;
struct WindowMessage;

// Handles the messages of a window; given to the window when it is created.
// Messages reach it when the message loop delivers them (Window::Deliver).
class WindowProcedure {
public:
    virtual ~WindowProcedure() = default;
    virtual void HandleMessage(Window& window, const WindowMessage& message) = 0;
};

} // namespace platform

#pragma once

namespace platform {

struct WindowMessage;

// Where the message loop takes its messages from, and the keyboard state
// those messages were made with. The engine core reads it; tests replace it
// with a scripted source.
class EventSource {
public:
    virtual ~EventSource() = default;

    // Takes the oldest waiting message; false when none is waiting.
    virtual bool Poll(WindowMessage& message) = 0;

    // Queues a Quit message behind the waiting ones.
    virtual void PostQuit() = 0;

    // Whether the key with this virtual-key code (mouse buttons 1, 2, 4
    // included) is held right now.
    virtual bool IsKeyHeld(int virtualKey) = 0;
};

// The real source of this process: the window system's event queue.
EventSource& SystemEventSource();

} // namespace platform

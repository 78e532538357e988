#pragma once

#include <cstdint>

namespace platform {

class Window;

enum class MessageType {
    Quit,              // the message loop should end
    Activate,          // the window became active or inactive
    Close,             // the user asked to close the window (close button)
    Paint,             // the window's contents must be drawn again
    Size,              // the client area changed size
    SetCursor,         // the pointer is over the window: choose the cursor now
    KeyDown,
    KeyUp,
    SystemKeyDown,     // a key pressed while Alt is held (and no Ctrl), or Alt or F10 itself
    SystemKeyUp,
    MouseMove,
    ButtonDown,
    ButtonUp,
    ButtonDoubleClick, // the second press of a double click, in place of ButtonDown
    MouseWheel,
};

// Keyboard state bits, as carried by every message.
enum ModifierFlags : uint32_t {
    kModShift = 0x01,
    kModCtrl = 0x02,
    kModAlt = 0x04,
    kModCapsLock = 0x08,   // toggled on
    kModScrollLock = 0x10, // toggled on
    kModNumLock = 0x20,    // toggled on
};

// Mouse button codes.
enum MouseButton : int {
    kButtonLeft = 1,
    kButtonRight = 2,
    kButtonMiddle = 4,
};

// One message for a window procedure; which fields mean something depends on
// the type.
struct WindowMessage {
    MessageType type = MessageType::Quit;
    Window* window = nullptr; // the target; null for Quit

    // Keys: virtual-key code; buttons: MouseButton.
    int key = 0;
    // Keys: the platform's scan code (physical key position).
    int scanCode = 0;
    // KeyDown / SystemKeyDown: the key was already down (auto-repeat).
    bool repeat = false;
    // Keys: the character the key produced with the keyboard layout (a
    // Unicode code point), 0 when none (dead keys, function keys).
    int character = 0;

    // Mouse messages: the pointer in client pixels.
    int x = 0;
    int y = 0;
    // MouseWheel: steps, positive away from the user.
    int wheelSteps = 0;

    // Activate.
    bool active = false;
    bool minimised = false;

    // Size: the new client size.
    int width = 0;
    int height = 0;

    // ModifierFlags when the message was made.
    uint32_t modifiers = 0;
};

} // namespace platform

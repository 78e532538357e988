/*
 * Translates SDL events into WindowMessage values one at a time through Poll. Poll first returns a
 * pointer move held back in pending_, then drains SDL's queue until an event translates, and last
 * returns a posted quit. Each pointer move becomes two messages: SetCursor first, then MouseMove.
 * A key press takes the text event queued right behind it as its character and stores it per scan
 * code in heldCharacters_, so the matching key-up carries the same character. SystemEventSource
 * hands out one shared instance.
 */
#include "platform/SdlEventSource.h"

#include "platform/KeyMap.h"
#include "platform/Window.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and right keys, so either side sets
// the flag.
uint32_t ToModifiers(Uint16 mod)
{
    uint32_t flags = 0;
    if (mod & KMOD_SHIFT)
        flags |= kModShift;
    if (mod & KMOD_CTRL)
        flags |= kModCtrl;
    if (mod & KMOD_ALT)
        flags |= kModAlt;
    if (mod & KMOD_CAPS)
        flags |= kModCapsLock;
    if (mod & KMOD_SCROLL)
        flags |= kModScrollLock;
    if (mod & KMOD_NUM)
        flags |= kModNumLock;
    return flags;
}

Window* TargetWindow(Uint32 windowId)
{
    // Pointer events made while no window has the pointer carry no window;
    // with one window they can only be meant for it.
    if (Window* window = Window::FromId(windowId))
        return window;
    // An event naming a window that is not known is dropped.
    return windowId == 0 ? Window::Only() : nullptr;
}

int ToButton(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return kButtonLeft;
    case SDL_BUTTON_RIGHT: return kButtonRight;
    case SDL_BUTTON_MIDDLE: return kButtonMiddle;
    // Other buttons give 0, and Translate drops their events.
    default: return 0;
    }
}

// The code point of a text made of exactly one UTF-8 character, else 0.
int SingleCodePoint(const char* text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int length = 0;
    int value = 0;
    if (bytes[0] < 0x80) {
        length = 1;
        value = bytes[0];
    } else if ((bytes[0] & 0xE0) == 0xC0) {
        length = 2;
        value = bytes[0] & 0x1F;
    } else if ((bytes[0] & 0xF0) == 0xE0) {
        length = 3;
        value = bytes[0] & 0x0F;
    } else if ((bytes[0] & 0xF8) == 0xF0) {
        length = 4;
        value = bytes[0] & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        // A terminating zero fails this check, so a cut-short sequence stops before reading past
        // the string.
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    return bytes[length] == 0 ? value : 0;
}

// Characters the keyboard layout gives keys that make no text.
int ControlCharacter(int virtualKey, uint32_t modifiers)
{
    // These four keys give their own code as the character.
    switch (virtualKey) {
    case 0x08: return 0x08;
    case 0x09: return 0x09;
    case 0x0D: return 0x0D;
    case 0x1B: return 0x1B;
    default: break;
    }
    // With Ctrl held and Alt not held, keys 0x41 to 0x5A give 0x01 to 0x1A; for example, 0x43
    // gives 0x03.
    if ((modifiers & kModCtrl) && !(modifiers & kModAlt) && virtualKey >= 0x41 && virtualKey <= 0x5A)
        return virtualKey - 0x40;
    return 0;
}

} // namespace

bool SdlEventSource::Poll(WindowMessage& message)
{
    // The move held back by the previous pointer event goes out before any new event is read.
    if (hasPending_) {
        hasPending_ = false;
        message = pending_;
        return true;
    }
    SDL_Event event;
    // Events that do not translate are taken off the queue and dropped.
    while (SDL_PollEvent(&event)) {
        if (Translate(event, message))
            return true;
    }
    // Like any other request to end, a posted quit waits until everything
    // before it has been handled.
    if (quitPosted_) {
        quitPosted_ = false;
        message = WindowMessage();
        message.type = MessageType::Quit;
        return true;
    }
    return false;
}

void SdlEventSource::PostQuit()
{
    quitPosted_ = true;
}

bool SdlEventSource::IsKeyHeld(int virtualKey)
{
    // Mouse buttons are read from the pointer state because they have no scan codes.
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    switch (virtualKey) {
    case kButtonLeft: return (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    case kButtonRight: return (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    case kButtonMiddle: return (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
    default: break;
    }
    if (virtualKey <= 0)
        return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
    // Every pressed scan code is mapped back to a virtual key, so any key that maps to the asked
    // code counts as held.
    for (int scanCode = 0; scanCode < count; ++scanCode) {
        if (keys[scanCode] &&
            VirtualKeyFromKey(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scanCode)),
                              scanCode, numLock) == virtualKey)
            return true;
    }
    return false;
}

bool SdlEventSource::Translate(const SDL_Event& event, WindowMessage& message)
{
    // The message is reset so that fields from an earlier translation never carry over.
    message = WindowMessage();
    switch (event.type) {
    case SDL_QUIT:
        message.type = MessageType::Quit;
        return true;

    case SDL_WINDOWEVENT: {
        // Window events get no fallback for a missing window id, unlike pointer and key events.
        message.window = Window::FromId(event.window.windowID);
        if (!message.window)
            return false;
        message.modifiers = ToModifiers(SDL_GetModState());
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            message.type = MessageType::Activate;
            message.active = true;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            message.type = MessageType::Activate;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            message.type = MessageType::Activate;
            message.minimised = true;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            message.type = MessageType::Close;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            message.type = MessageType::Paint;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window learns its new area size before the Size message goes out.
            message.window->RefreshAreaSize();
            message.type = MessageType::Size;
            message.width = event.window.data1;
            message.height = event.window.data2;
            return true;
        default:
            return false;
        }
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(event, message);

    case SDL_MOUSEMOTION:
        message.window = TargetWindow(event.motion.windowID);
        if (!message.window)
            return false;
        message.modifiers = ToModifiers(SDL_GetModState());
        message.x = event.motion.x;
        message.y = event.motion.y;
        message.window->ToPicture(message.x, message.y);
        message.type = MessageType::MouseMove;
        // The move waits for the next Poll, and the SetCursor returned now has the same window,
        // position and modifiers.
        pending_ = message;
        hasPending_ = true;
        message.type = MessageType::SetCursor;
        return true;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        message.window = TargetWindow(event.button.windowID);
        message.key = ToButton(event.button.button);
        if (!message.window || message.key == 0)
            return false;
        message.modifiers = ToModifiers(SDL_GetModState());
        message.x = event.button.x;
        message.y = event.button.y;
        message.window->ToPicture(message.x, message.y);
        if (event.type == SDL_MOUSEBUTTONUP)
            message.type = MessageType::ButtonUp;
        else if (event.button.clicks >= 2 && event.button.clicks % 2 == 0)
            message.type = MessageType::ButtonDoubleClick;
        else
            message.type = MessageType::ButtonDown;
        return true;

    case SDL_MOUSEWHEEL:
        message.window = TargetWindow(event.wheel.windowID);
        // A flipped wheel is negated, so wheelSteps always has the sign of an unflipped wheel.
        // Zero steps are dropped.
        message.wheelSteps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                             : event.wheel.y;
        if (!message.window || message.wheelSteps == 0)
            return false;
        message.modifiers = ToModifiers(SDL_GetModState());
        message.type = MessageType::MouseWheel;
        message.x = event.wheel.mouseX;
        message.y = event.wheel.mouseY;
        message.window->ToPicture(message.x, message.y);
        return true;

    default:
        // Text without a key press before it (input methods) has no key to
        // travel with; the messages carry characters only with keys.
        return false;
    }
}

bool SdlEventSource::TranslateKey(const SDL_Event& event, WindowMessage& message)
{
    message.window = TargetWindow(event.key.windowID);
    if (!message.window)
        return false;
    const SDL_Keysym& key = event.key.keysym;
    message.modifiers = ToModifiers(key.mod);
    // Keys with no virtual-key code are dropped before any key state is changed.
    message.key = VirtualKeyFromKey(key.sym, key.scancode, (message.modifiers & kModNumLock) != 0);
    if (message.key == 0)
        return false;
    message.scanCode = key.scancode;
    const bool down = event.type == SDL_KEYDOWN;
    // Alt without Ctrl, or the Alt or F10 key itself, produces system key messages.
    const bool system = ((message.modifiers & kModAlt) && !(message.modifiers & kModCtrl)) ||
                        message.key == 0x12 /* Alt */ || message.key == 0x79 /* F10 */;
    if (down)
        message.type = system ? MessageType::SystemKeyDown : MessageType::KeyDown;
    else
        message.type = system ? MessageType::SystemKeyUp : MessageType::KeyUp;
    message.repeat = down && event.key.repeat != 0;

    // Scan codes outside 0 to 511 get no stored character, so their key-up carries 0.
    const bool known = key.scancode >= 0 && key.scancode < kScanCodes;
    if (down) {
        // When no text follows the press, ControlCharacter supplies one, or 0 when the key has
        // none.
        message.character = TakeFollowingText();
        if (message.character == 0)
            message.character = ControlCharacter(message.key, message.modifiers);
        if (known)
            heldCharacters_[key.scancode] = message.character;
    } else if (known) {
        // The key-up carries the press's character and clears the slot. A key-up with no recorded
        // press carries 0.
        message.character = heldCharacters_[key.scancode];
        heldCharacters_[key.scancode] = 0;
    }
    return true;
}

int SdlEventSource::TakeFollowingText()
{
    // The text a key press makes is queued right behind the press.
    SDL_Event next;
    // Only the head of the queue is checked; the text is taken only when it is the very next
    // event.
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
        next.type != SDL_TEXTINPUT)
        return 0;
    // Removing the text event keeps it from reaching Translate, where it would be dropped anyway.
    SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    return SingleCodePoint(next.text.text);
}

EventSource& SystemEventSource()
{
    // Built on the first call and shared by every caller afterwards.
    static SdlEventSource source;
    return source;
}

} // namespace platform

/*
 * Each function builds one zero-initialised SDL_Event of a single kind, addresses it to the given
 * window, fills only the fields that kind uses and pushes it with SDL_PushEvent, returning whether
 * the queue took it. The events come out of the queue exactly as built, so a test can feed the
 * real event source without a device. DropQueuedEvents empties the queue beforehand so the test
 * sees only what it pushed.
 */
#pragma once

// Pushes events into the window system's queue as a keyboard, a mouse or the
// window manager would, for tests that run the real event source.

#include <SDL2/SDL.h>

#include <cstring>

namespace sdl_injection {

inline bool PushKey(Uint32 windowId, Uint32 type, SDL_Keycode key, SDL_Scancode scanCode,
                    Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event event{};
    event.type = type;
    event.key.windowID = windowId;
    // The state follows the type: any type other than a key-down is marked released.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scanCode;
    event.key.keysym.mod = mod;
    return SDL_PushEvent(&event) == 1;
}

inline bool PushText(Uint32 windowId, const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = windowId;
    // At most one byte less than the buffer is copied; the zero-initialised event keeps the last
    // byte as the terminator, so longer text is cut short instead of overrunning.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return SDL_PushEvent(&event) == 1;
}

inline bool PushMotion(Uint32 windowId, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    return SDL_PushEvent(&event) == 1;
}

inline bool PushButton(Uint32 windowId, Uint32 type, Uint8 button, Uint8 clicks, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = windowId;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

inline bool PushWheel(Uint32 windowId, int steps, int x, int y, bool flipped = false)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = steps;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return SDL_PushEvent(&event) == 1;
}

inline bool PushWindowEvent(Uint32 windowId, Uint8 what, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return SDL_PushEvent(&event) == 1;
}

// Drops whatever the window system queued so far (window creation events).
inline void DropQueuedEvents()
{
    // Pumping first moves the window system's pending events into the queue, so the flush removes
    // them as well.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

} // namespace sdl_injection

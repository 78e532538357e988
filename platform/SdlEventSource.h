#pragma once

#include "platform/EventSource.h"
#include "platform/WindowMessage.h"

#include <array>

union SDL_Event;

namespace platform {

// Turns the window system's events into window messages: window focus,
// close and size changes, keys with their virtual-key codes and characters,
// pointer moves, the three mouse buttons (double clicks included) and wheel
// steps. Events of other kinds, of unknown windows and of keys without a
// virtual-key code are skipped.
class SdlEventSource final : public EventSource {
public:
    bool Poll(WindowMessage& message) override;
    void PostQuit() override;
    bool IsKeyHeld(int virtualKey) override;

private:
    static constexpr int kScanCodes = 512;

    bool Translate(const SDL_Event& event, WindowMessage& message);
    bool TranslateKey(const SDL_Event& event, WindowMessage& message);
    int TakeFollowingText();

    // A pointer move is preceded by a SetCursor message; the move waits here.
    WindowMessage pending_;
    bool hasPending_ = false;
    bool quitPosted_ = false;
    // The character each held key produced when it went down; its key-up
    // message carries the same one.
    std::array<int, kScanCodes> heldCharacters_{};
};

} // namespace platform

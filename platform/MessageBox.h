#pragma once

#include <string>

namespace platform {

class Window;

enum class MessageBoxKind { Information, Warning, Error };

// Shows a box with the caption, the text and an OK button, and waits until
// the player closes it. Where no display can show one (no window system, or
// a driver without a screen, as in tests and unattended runs) the caption and
// text go to the log and standard error instead and the call returns at
// once, so nothing ever waits for a player who is not there. True when the
// box was shown.
bool ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind,
                    Window* parent = nullptr);

} // namespace platform

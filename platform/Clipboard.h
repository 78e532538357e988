#pragma once

#include <string>

namespace platform {

// The window system's clipboard, as UTF-8 text. Both fail (false) while the
// window system is not running.

// The text on the clipboard; false when it holds none.
bool ReadClipboardText(std::string& text);
// Puts the text on the clipboard.
bool WriteClipboardText(const std::string& text);

} // namespace platform

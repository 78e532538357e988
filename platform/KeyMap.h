#pragma once

#include <cstdint>

namespace platform {

// The virtual-key code scripts see for a key, from the window system's key
// code (what the keyboard layout makes of the key) and scan code (where the
// key sits). Letters and digits follow the layout; keys the layout gives no
// known meaning fall back to their position on a US keyboard. The keypad
// digits and point act as navigation keys while Num Lock is off. 0 when the
// key has no virtual-key code.
int VirtualKeyFromKey(int32_t keyCode, int scanCode, bool numLockOn);

} // namespace platform

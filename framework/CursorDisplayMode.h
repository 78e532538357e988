#pragma once

#include <cstdint>

namespace wf {

// How the application shows the mouse over its window (scripts use 0 to 4).
// The cursor sprite is drawn only while the cursor is visible and the window
// is active. Any other number a script gives is stored as it is, so the type
// holds every int32_t.
enum ECursorDisplayMode : int32_t {
    // No system cursor over the window, no sprite.
    kCursorHidden = 0,
    // The sprite at the mouse at full size; the system cursor is hidden.
    kCursorSprite = 1,
    // The system arrow, no sprite.
    kCursorArrow = 2,
    // The application cursor's own system cursor (the arrow when it has
    // none), no sprite.
    kCursorSystem = 3,
    // The system arrow, with the sprite small beside it when the cursor asks
    // for that.
    kCursorArrowWithSprite = 4,
};

} // namespace wf

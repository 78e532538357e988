#pragma once

#include "foundation/String.h"

namespace wf {

// Shows a warning box over the game window and waits until the player closes
// it; 1 once closed, 0 when no box could be shown. Where nothing can show a
// box (no display, as in tests and unattended runs) it returns at once, and
// the caption and text go to standard error and into the log as an error
// line.
int DisplaySystemMessage(const ph::string& caption, const ph::string& text);

} // namespace wf

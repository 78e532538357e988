#pragma once

#include "foundation/String.h"

namespace wf {

// Shows a warning box over the game window and waits until the player closes
// it; 1 once closed, 0 when no box could be shown. Where nothing can show a
// box (no display, as in tests and unattended runs) the caption and text go
// to the log and standard error instead and it returns at once.
int DisplaySystemMessage(const ph::string& caption, const ph::string& text);

} // namespace wf

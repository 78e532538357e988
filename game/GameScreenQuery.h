#pragma once

#include "foundation/Pointer.h"

namespace gf {

class Screen;

// Asks the script function "isGameScreen" about the screen and answers the
// Lua truth of its result. A missing function or a failing one raises
// ScriptCallbackFailure (after the Lua message was logged) to the caller.
bool IsGameScreen(const ph::Pointer<Screen>& screen);

} // namespace gf

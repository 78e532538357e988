#pragma once

#include "foundation/Pointer.h"

namespace gf {

class Screen;

// True for a game screen (GameScreen); for any other screen, asks the
// script function "isGameScreen" and answers the Lua truth of its result. A
// missing function or a failing one raises ScriptCallbackFailure (after the
// Lua message was logged) to the caller.
bool IsGameScreen(const ph::Pointer<Screen>& screen);

} // namespace gf

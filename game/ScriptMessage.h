#pragma once

#include "foundation/String.h"

struct lua_State;

namespace gf {

// The error message a failed Lua call left on top of the stack: a string or
// a number as text, anything else empty.
ph::string ScriptMessageOnTop(lua_State* state);

} // namespace gf

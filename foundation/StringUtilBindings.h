#pragma once

struct lua_State;

// Registers the Lua function "split_string" (ph::Tokenize for scripts):
//   split_string(text [, separators [, quotes [, trim]]]) -> {token, ...}
// with the defaults separators "\t ", quotes "\"'" and trim true.
bool RegisterStringUtilBindings(lua_State* state);

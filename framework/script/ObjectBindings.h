#pragma once

struct lua_State;

// Registers the Lua classes "RefCounter" (AddRef, Autorelease, Release) and
// "Object" (name, order, visibility, pause, tree membership and __tostring;
// no constructor).
bool RegisterObjectBindings(lua_State* state);

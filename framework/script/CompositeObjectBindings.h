#pragma once

struct lua_State;

// Registers the Lua class "CompositeObject" (base "Object"): Add, Remove,
// GetChildByName(name, recursive).
bool RegisterCompositeObjectBindings(lua_State* state);

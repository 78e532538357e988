#pragma once

struct lua_State;

// Registers the Lua class "Element" (base "CompositeObject"): position, hot
// spot ("center"), z, scale, angle, transparency, opacity, mouse and
// parent-opacity flags, LinkTo and linkWithoutOffset, each value with its
// getter, setter and property.
bool RegisterElementBindings(lua_State* state);

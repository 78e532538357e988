#pragma once

struct lua_State;

// Registers "RenderClipper" (no constructor: scripts reach it through the
// widgets and sequences that derive from it) with "SetClippingRect"(x, y, w,
// h), "ResetClippingRect"() and "AssignClippingRect"(other).
bool RegisterRenderClipperBindings(lua_State* state);

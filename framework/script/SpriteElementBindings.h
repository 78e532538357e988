#pragma once

struct lua_State;

// Registers the Lua class "SpriteElement" (base "Element"; constructible
// from Lua without arguments, the new element then belonging to its Lua
// value): GetAnimation and GetTexture (the same animation), SetAnimation,
// UseGlobalMatrix, SetInstantDraw, blend colour, blend mode and
// hit-test-bounds-only with getters, setters and properties; and
// CreateSprite() (autoreleased).
bool RegisterSpriteElementBindings(lua_State* state);

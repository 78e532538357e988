#pragma once

struct lua_State;

// Registers the Lua class "CompositionElement" (base "SpriteElement"; no
// constructor): GetTexture, GetEffector, SetParentElement (kept for scripts;
// does nothing); and the factories CreateCompositionElement(textureName) and
// CreateCompositionElementFilter(textureName), both autoreleased.
bool RegisterCompositionElementBindings(lua_State* state);

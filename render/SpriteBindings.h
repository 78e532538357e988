#pragma once

struct lua_State;

// Registers the script classes "Sprite" (base "RefCounter", which must be
// registered first) and "Animation" (base "Sprite"), neither constructible
// from Lua, and the factories:
//   CreateAnimationByTextureName(name) -> Animation held by the script;
//   Animation(name) -> the same function (it replaces the class's global);
//   CreateAnimation(name, x, y, w, h, frames, fps) -> Animation handed to the
//     current autorelease pool: the script gives it to an owner before the
//     pool drains.
bool RegisterSpriteBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the script class "Cursor" (no Lua base, not constructible from
// Lua, held by scripts as a plain pointer) with "GetAngle", "SetAngle",
// "angle", "GetName", "name" (read only) and "GetAnimation", and the factory
//   CreateCursorByTextureName(name, textureName) -> Cursor handed to the
//     current autorelease pool, or nil when either name is empty.
// "GetAnimation" answers an "Animation", whose class RegisterSpriteBindings
// registers.
bool RegisterCursorBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the Lua class "wfButton" (base "GUIControl"), constructible from
// Lua as wfButton(name, textureName) (the Lua value holds the button), with
// "GetCaption" and "GetHint" (its text fields), "title", "SetTexture"(name
// or Animation), "GetTexture" and "SetMode"(0 one image, 1 four frames
// stacked top to bottom: normal, hovered, pressed, disabled); and
// "CreateButton"(name, textureName) -> a new button handed to the current
// autorelease pool.
bool RegisterButtonBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers "CreateTextField"() -> a new empty text field handed to the
// current autorelease pool, and the Lua class "TextField" (base
// "GUIControl"): "text", "editable", "maxLength",
// "acceptsSeparatorCharacters" (each with getter and setter),
// "GetRealStringHeight", "SetColorAccept" and "SetColorDef" (0xAARRGGBB),
// "SetFontTracking" and "SetFontSpacing".
bool RegisterTextFieldBindings(lua_State* state);

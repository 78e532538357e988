#pragma once

struct lua_State;

// Registers the Lua class "GUIControl" (bases "Element" and "RenderClipper",
// not constructible from Lua): the control rectangle ("SetRect", "GetRect"),
// "tag", the handlers "SetAction", "SetActionIn" (mouse entered) and
// "SetActionOut" (mouse exited), each given a global function's name or a
// method name and a target, "GetAction" (nil when none is set, a script
// error otherwise: handlers have no Lua class), "enabled" with "Enable" and
// "Disable", "SetActionSound" and "SetOverSound" by sound name,
// "SetAttribute"(name, number or string) and "keyEquivalent".
bool RegisterGUIControlBindings(lua_State* state);

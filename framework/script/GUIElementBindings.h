#pragma once

struct lua_State;

// Registers the Lua class "GUIElement" (base "Element", not constructible
// from Lua): "GetBounds", "SetBounds"(x, y, width, height), "GetAction",
// "SetAction"(functionName) or (methodName, target), "IsEnabled",
// "SetEnabled", the property "enabled", "Enable" and "Disable".
// "SetAction" replaces the element's action: with a name, the global
// function of that name is called with the element; with a target,
// target[methodName](target, element). "GetAction" answers nil when no
// action is set and raises a script error otherwise (handlers have no Lua
// class).
bool RegisterGUIElementBindings(lua_State* state);

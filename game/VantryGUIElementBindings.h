#pragma once

struct lua_State;

// Registers the script class "VantryGUIElement" (not constructible from Lua)
// with "SetSuspended"(suspended), "IsSuspended" and the property
// "suspended". Its Lua base is "Element" (which must be registered first)
// until the framework's "GUIElement" class and the game's "EventDispatcher"
// are registered; the effect methods join with the GUI effects.
bool RegisterVantryGUIElementBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the script class "VantryGUIElement" (not constructible from Lua)
// with "SetSuspended"(suspended), "IsSuspended" and the property
// "suspended". Its Lua base is "GUIElement" (which must be registered
// first); the game's "EventDispatcher" joins it as a base with the game
// events, the effect methods with the GUI effects.
bool RegisterVantryGUIElementBindings(lua_State* state);

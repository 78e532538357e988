#pragma once

struct lua_State;

// Registers the script class "VantryGUIElement" (not constructible from Lua)
// with "SetSuspended"(suspended), "IsSuspended" and the property
// "suspended". Its Lua base is "GUIElement" (which must be registered
// first); "EventDispatcher" joins it as a base once the class listens to
// events (with the GUI effects, which also bring the effect methods).
bool RegisterVantryGUIElementBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the script class "VantryGUIElement" (not constructible from
// Lua; bases "GUIElement" and "EventDispatcher", and the effects' class
// "BaseEffect", must be registered first) with "SetEffect"(eventType,
// effect) (the effect runs on the widget whenever it dispatches an event of
// that type; a nil effect is a script error), "SetSuspended"(suspended),
// "IsSuspended" and the property "suspended".
bool RegisterVantryGUIElementBindings(lua_State* state);

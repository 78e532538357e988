#pragma once

struct lua_State;

// Registers the script class "EventDispatcher" (no constructor: scripts reach
// dispatchers through the classes that contain one) with the methods
// "addEventListener"(type, listener), "removeEventListener"(type, listener)
// and "dispatchEvent"(event). A nil listener or event is a script error.
//
// Listeners are objects of the class "EventListener" registered here too:
// the engine's listener type (gf::EventListener), with no constructor and no
// members. Script classes whose objects listen (the GUI effects) declare it
// as their base; it must be registered before them.
bool RegisterEventDispatcherBindings(lua_State* state);

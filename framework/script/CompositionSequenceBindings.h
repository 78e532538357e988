#pragma once

struct lua_State;

// Registers the Lua class "CompositionSequence" (bases "CompositionElement"
// and "RenderClipper"; no constructor) with its playback, clock, rewind (a
// boolean rewinds to an end, a number to a time), end action, lookup and
// parent-link methods; and CreateCompositionSequence() (autoreleased).
bool RegisterCompositionSequenceBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the Lua class "Timer" (base "Object"): SetTimeToFire,
// GetTimeToFire, properties "timeToFire" and "cyclic"; and the factories
//   CreateTimer(delay, handler [, target])      -- handler()
//   CreateEchoTimer(delay, handler [, target])  -- handler(timer)
// where handler is a function or the name of a global function, or with a
// target a function called with it as self or the name of its method. The
// new timer belongs to the current autorelease pool: a script adds it to a
// composite to keep it.
bool RegisterTimerBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the script class "Event", constructed with its type; script
// classes may derive from it. Methods "Stop"(bool), "GetOrigin", "GetPhase",
// "GetType", "IsStopped", and the read-only properties "origin", "phase",
// "type" and "stopped". The origin is nil before the first dispatch and once
// its dispatcher is gone.
bool RegisterEventBindings(lua_State* state);

#pragma once

struct lua_State;

// Registers the script class "BaseEffect" (base "EventListener", which must
// be registered first; no constructor) with "IsSuspendTarget",
// "GetDuration", "GetRepeatCount" (-1 when looped) and "IsLooped".
bool RegisterGUIEffectBindings(lua_State* state);

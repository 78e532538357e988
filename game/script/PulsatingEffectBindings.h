#pragma once

struct lua_State;

// Registers the script class "PulsatingEffect" (base "BaseEffect", which
// must be registered first):
//   PulsatingEffect(amplitude, duration, repeatCount, looped) -> an effect
//     the Lua value holds; attach it to a widget with "SetEffect";
// methods "SetFading"(on) (on by default: the repeats shrink towards zero)
// and "IsFading".
bool RegisterPulsatingEffectBindings(lua_State* state);

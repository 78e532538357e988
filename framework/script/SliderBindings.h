#pragma once

struct lua_State;

// Registers "CreateSlider"() -> a new slider handed to the current
// autorelease pool, and the Lua class "Slider" (base "ProgressBar") with
// "knobSize", "continuous", "horizontal" (each with getter and setter),
// "SetBackgroundTexture" (the slider's own background, in place of the
// progress bar's), "GetKnobTexture" and "SetKnobTexture"(texture name or
// Animation).
bool RegisterSliderBindings(lua_State* state);

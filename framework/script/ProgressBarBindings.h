#pragma once

struct lua_State;

// Registers "CreateProgressBar"() -> a new progress bar handed to the
// current autorelease pool, and the Lua class "ProgressBar" (base
// "GUIControl") with "value" and "progress" (the same value, clamped to
// [0, 1]), "verticalMargin", "horizontalMargin" (each with getter and
// setter), "SetBackgroundTexture" and "SetProgressTexture" by texture name.
bool RegisterProgressBarBindings(lua_State* state);

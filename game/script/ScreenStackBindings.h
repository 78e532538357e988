#pragma once

struct lua_State;

// Registers the script class "ScreenStack" (no Lua base, not constructible
// from Lua; scripts reach the main stack through the application's
// "getMainScreenStack") with "Top", "Pop", "Push"(screen),
// "PushPause"(screen, stopTop), "Clear", "GetRoot" and "stopAllScreens"(stop).
// A screen made by a script and pushed passes into the engine's keeping (see
// AdoptScriptObject); a push that its "Load" cancels leaves it with the
// script.
bool RegisterScreenStackBindings(lua_State* state);

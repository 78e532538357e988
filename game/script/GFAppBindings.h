#pragma once

struct lua_State;

// Registers the script class "GFApp" (base "Application", which must be
// registered first; not constructible from Lua) with "getMainScreenStack",
// "getCursorByName"(name), "addCursor"(cursor), "setDefaultCursor"(cursor),
// "GetCursorDisplayMode", "SetCursorDisplayMode"(mode), "SetCursorVisible"
// (visible), "GetCursorVisible", and the functions
//   trackMouse(moveMethod, endMethod, target): every mouse move while the
//     left button stays down calls target[moveMethod](target, point), the
//     release calls target[endMethod](target, point); ignored while
//     tracking runs;
//   stopMouseTracking().
bool RegisterGFAppBindings(lua_State* state);

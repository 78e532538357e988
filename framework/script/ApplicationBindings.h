#pragma once

struct lua_State;

// Registers the script class "Application" (base "CompositeObject", which
// must be registered first; not constructible from Lua) with its full-screen,
// screen-size, desktop-service and cursor-hiding methods and "GetScale"
// (a Point), and the free functions:
//   GetMousePosX(), GetMousePosY() -> the mouse in design coordinates;
//   SetMousePos(x, y) -> moves the mouse (window pixels);
//   GetApplication() -> the application; DoFile(path) -> true when it ran;
//   SetScreenEffect(object), SetScreenExeption(object) (a composite of that
//     name is not drawn), SetMaskStencil(flag) -> nil,
//   GetAnimForScreenEffect(index) -> nil (no screen effects exist),
//   GetMaskStencilSpriteEl(element), IsOpenGL() -> false.
bool RegisterApplicationBindings(lua_State* state);

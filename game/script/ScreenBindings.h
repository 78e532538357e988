#pragma once

struct lua_State;

// Registers the script classes "BaseScreen" (the engine's screen, Lua base
// "Element", which must be registered first; no members, no constructor) and
// "Screen" (base "BaseScreen"): the class scripts derive their screens from,
// constructed with a name. "Screen" has the methods "CreateObject"(name,
// image, x, y, z, angleDegrees, sx, sy), "GetElementByName"(name),
// "GetElementUnderMouse", "FindFirstElementByString"(name), "Enter",
// "Leave", "GetScreenStack", "SetScreenStack"(stack) and the callbacks the
// engine calls, each with a default a script class may keep:
//   onUpdate(dt)                       nothing
//   onLeftMouseDown/Up(x, y)           false (the event goes on)
//   onRightMouseDown/Up(x, y)          false
//   onKeyDown/Up(key)                  false
//   Load()                             true (the push goes ahead)
//   Unload()                           pops the screen from its stack
//   onEnter(), onLeave()               true
//   FadeIn(), FadeOut()                the engine's fades
// Also the function CreateScreen(name), which calls the global Lua function
// of that name and answers the screen it returns (nil for nil); a missing
// function, a failing one or a result that is no "Screen" is a script error.
bool RegisterScreenBindings(lua_State* state);

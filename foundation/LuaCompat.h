#pragma once

struct lua_State;

namespace wf {

// Adds the Lua 5.1 globals our scripts still use on top of Lua 5.2 (whose own
// compatibility set already gives unpack, loadstring, module, math.pow and
// math.log10):
//   setfenv(f, table), getfenv(f) - f is a function or a stack level (1 is
//       the caller; 0 is the global table). A Lua function's environment is
//       its _ENV upvalue; setfenv gives the function an _ENV of its own, so
//       other functions of the same chunk keep theirs. A function that uses
//       no global has no _ENV: setting it changes nothing and getfenv gives
//       the global table. setfenv(0, t) makes t the global table for the
//       C side and for chunks loaded later.
//   table.getn(t) - the length operator without metamethods, as 5.1's.
//   math.mod(a, b) - math.fmod.
void OpenLuaCompat(lua_State* state);

} // namespace wf

#pragma once

#include <lua.hpp>

namespace wf {

// Puts the Lua stack back to the height it had when the guard was made. The
// binding layer leaves the error value on the stack when a call into Lua
// fails; code that catches such a failure (a callback that fails every frame)
// would otherwise grow the stack until Lua runs out of it.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* state) : state_(state), top_(lua_gettop(state)) {}
    ~LuaStackGuard() { lua_settop(state_, top_); }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* state_;
    int top_;
};

} // namespace wf

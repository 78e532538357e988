/*
 * Copies the message on top of the Lua stack without popping it, so the stack keeps its height.
 */
#include "game/ScriptMessage.h"

#include <lua.hpp>

namespace gf {

ph::string ScriptMessageOnTop(lua_State* state)
{
    if (lua_gettop(state) == 0)
        return ph::string();
    const int type = lua_type(state, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return ph::string();
    size_t length = 0;
    // For a number, lua_tolstring turns the stack slot itself into a string; the length keeps any
    // embedded zero bytes.
    const char* text = lua_tolstring(state, -1, &length);
    return ph::string(text, length);
}

} // namespace gf

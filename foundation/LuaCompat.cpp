#include "foundation/LuaCompat.h"

#include <lua.hpp>

#include <cstring>

namespace wf {

namespace {

// Pushes the function that argument 1 names (a function, or a stack level
// counted from the caller, default 1). Level 0 pushes nothing and answers
// false. Errors read as in Lua 5.1.
bool PushTargetFunction(lua_State* L)
{
    if (lua_isfunction(L, 1)) {
        lua_pushvalue(L, 1);
        return true;
    }
    const lua_Integer level = luaL_optinteger(L, 1, 1);
    luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
    if (level == 0)
        return false;
    lua_Debug ar;
    if (level > 0x7fffffff || !lua_getstack(L, static_cast<int>(level), &ar))
        luaL_argerror(L, 1, "invalid level");
    lua_getinfo(L, "f", &ar);
    if (lua_isnil(L, -1))
        luaL_error(L, "no function environment for tail call at level %d", static_cast<int>(level));
    return true;
}

// Index of the function's _ENV upvalue, 0 when it has none (C functions and
// Lua functions that touch no global).
int FindEnvUpvalue(lua_State* L, int function)
{
    if (lua_iscfunction(L, function))
        return 0;
    for (int i = 1;; ++i) {
        const char* name = lua_getupvalue(L, function, i);
        if (!name)
            return 0;
        lua_pop(L, 1);
        if (std::strcmp(name, "_ENV") == 0)
            return i;
    }
}

int GetFenv(lua_State* L)
{
    if (!PushTargetFunction(L)) {
        lua_pushglobaltable(L);
        return 1;
    }
    const int function = lua_gettop(L);
    const int env = FindEnvUpvalue(L, function);
    if (env == 0)
        lua_pushglobaltable(L);
    else
        lua_getupvalue(L, function, env);
    return 1;
}

int SetFenv(lua_State* L)
{
    luaL_checktype(L, 2, LUA_TTABLE);
    if (!PushTargetFunction(L)) {
        lua_pushvalue(L, 2);
        lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        return 0;
    }
    const int function = lua_gettop(L);
    if (lua_iscfunction(L, function))
        return luaL_error(L, "'setfenv' cannot change environment of given object");
    const int env = FindEnvUpvalue(L, function);
    if (env != 0) {
        // The _ENV upvalue is usually shared by every function of a chunk.
        // Join ours to the _ENV of a fresh empty chunk, which belongs to no
        // one else, and set that one.
        if (luaL_loadstring(L, "") != LUA_OK)
            return lua_error(L);
        lua_pushvalue(L, 2);
        lua_setupvalue(L, -2, 1);
        lua_upvaluejoin(L, function, env, -1, 1);
        lua_pop(L, 1);
    }
    return 1;
}

int TableGetn(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_pushinteger(L, static_cast<lua_Integer>(lua_rawlen(L, 1)));
    return 1;
}

} // namespace

void OpenLuaCompat(lua_State* L)
{
    lua_pushcfunction(L, GetFenv);
    lua_setglobal(L, "getfenv");
    lua_pushcfunction(L, SetFenv);
    lua_setglobal(L, "setfenv");

    lua_getglobal(L, "table");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, TableGetn);
        lua_setfield(L, -2, "getn");
    }
    lua_pop(L, 1);

    lua_getglobal(L, "math");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "fmod");
        lua_setfield(L, -2, "mod");
    }
    lua_pop(L, 1);
}

} // namespace wf

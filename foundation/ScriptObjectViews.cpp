#include "foundation/ScriptObjectViews.h"

#include "foundation/LuaStackGuard.h"

#include <lua.hpp>
#include <luabind/detail/object_rep.hpp>

namespace wf {

namespace {

// A plain pointer with no destructor: objects die at any time during exit,
// before or after the script engine.
lua_State* viewState = nullptr;

// Registry key of the table object address -> weak-keyed set of its values.
const char kViewsKey = 0;
// Registry key of the metatable shared by those sets.
const char kWeakKeysKey = 0;

void PushTable(lua_State* state, const void* key, const char* mode)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, key);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    if (mode) {
        lua_pushstring(state, mode);
        lua_setfield(state, -2, "__mode");
    }
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, key);
}

} // namespace

void SetScriptViewState(lua_State* state)
{
    viewState = state;
}

void NoteScriptView(lua_State* state, const ph::RefCounter* object)
{
    if (!object || !lua_isuserdata(state, -1) || !lua_checkstack(state, 5))
        return;
    const int value = lua_gettop(state);
    PushTable(state, &kViewsKey, nullptr);
    lua_rawgetp(state, -1, object);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        PushTable(state, &kWeakKeysKey, "k");
        lua_setmetatable(state, -2);
        lua_pushvalue(state, -1);
        lua_rawsetp(state, -3, object);
    }
    lua_pushvalue(state, value);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_settop(state, value);
    const_cast<ph::RefCounter*>(object)->MarkScriptViewed();
}

} // namespace wf

namespace ph {

void RefCounter::DetachScriptViews(const RefCounter* object)
{
    lua_State* state = wf::viewState;
    if (!state || !lua_checkstack(state, 6))
        return;
    wf::LuaStackGuard guard(state);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &wf::kViewsKey);
    if (!lua_istable(state, -1))
        return;
    lua_rawgetp(state, -1, object);
    if (!lua_istable(state, -1))
        return;
    lua_pushnil(state);
    lua_rawsetp(state, -3, object);
    // The binding layer's own finaliser of each value: it destroys the
    // value's holder (a plain pointer) and takes the metatable away. A value
    // already finalised has no metatable left and is skipped.
    lua_pushnil(state);
    while (lua_next(state, -2)) {
        lua_pop(state, 1);
        if (luabind::detail::get_instance(state, -1) && luaL_getmetafield(state, -1, "__gc")) {
            lua_pushvalue(state, -2);
            if (lua_pcall(state, 1, 0, 0) != LUA_OK)
                lua_pop(state, 1);
        }
    }
}

} // namespace ph

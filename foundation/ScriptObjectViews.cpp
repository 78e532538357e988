#include "foundation/ScriptObjectViews.h"

#include "foundation/LuaStackGuard.h"

#include <lua.hpp>
#include <luabind/detail/object_rep.hpp>

namespace wf {

namespace {

// A plain pointer with no destructor: objects die at any time during exit,
// before or after the script engine.
lua_State* viewState = nullptr;

// The registry's table of views, with weak values: object address -> its one
// value, or the set of its values when there are several. Nothing here keeps
// a value alive, and an entry whose values were all collected goes with them,
// so the full collection of every frame never walks the leftovers of values
// a script let go long ago (one per sprite it ever created). A value that is
// waiting for its finaliser has left the table already; the finaliser takes
// it apart in the same collection.
const char kViewsKey = 0;
// Weak keys: value -> the set it belongs to. A set is held only through its
// own live values, so it lives exactly as long as one of them does.
const char kSetAnchorsKey = 0;
// The metatable with weak keys shared by the sets.
const char kWeakKeysKey = 0;

// Pushes the registry's table under key, made on first use; a mode makes
// it weak through a metatable of its own.
void PushTable(lua_State* state, const void* key, const char* mode)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, key);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    if (mode) {
        lua_createtable(state, 0, 1);
        lua_pushstring(state, mode);
        lua_setfield(state, -2, "__mode");
        lua_setmetatable(state, -2);
    }
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, key);
}

// The metatable with weak keys shared by the sets.
void PushWeakKeysMetatable(lua_State* state)
{
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kWeakKeysKey);
    if (lua_istable(state, -1))
        return;
    lua_pop(state, 1);
    lua_createtable(state, 0, 1);
    lua_pushstring(state, "k");
    lua_setfield(state, -2, "__mode");
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kWeakKeysKey);
}

// Adds the value at index `value` to the set on top of the stack and anchors
// the set to it.
void AddToSet(lua_State* state, int value)
{
    const int set = lua_gettop(state);
    lua_pushvalue(state, value);
    lua_pushboolean(state, 1);
    lua_rawset(state, set);
    PushTable(state, &kSetAnchorsKey, "k");
    lua_pushvalue(state, value);
    lua_pushvalue(state, set);
    lua_rawset(state, -3);
    lua_settop(state, set);
}

// Runs the binding layer's own finaliser of the value on top of the stack:
// it destroys the value's holder (a plain pointer) and takes the metatable
// away. A value already finalised has no metatable left and is skipped.
void Finalise(lua_State* state)
{
    if (luabind::detail::get_instance(state, -1) && luaL_getmetafield(state, -1, "__gc")) {
        lua_pushvalue(state, -2);
        if (lua_pcall(state, 1, 0, 0) != LUA_OK)
            lua_pop(state, 1);
    }
}

} // namespace

void SetScriptViewState(lua_State* state)
{
    viewState = state;
}

void NoteScriptView(lua_State* state, const ph::RefCounter* object)
{
    if (!object || !lua_isuserdata(state, -1) || !lua_checkstack(state, 8))
        return;
    const int value = lua_gettop(state);
    PushTable(state, &kViewsKey, "v");
    const int views = value + 1;
    lua_rawgetp(state, views, object);
    if (lua_isnil(state, -1)) {
        // The usual case: the object's first live value, stored as it is.
        lua_pushvalue(state, value);
        lua_rawsetp(state, views, object);
    } else if (lua_istable(state, -1)) {
        AddToSet(state, value);
    } else if (!lua_rawequal(state, -1, value)) {
        // A second live value: both move into a set.
        const int first = lua_gettop(state);
        lua_newtable(state);
        PushWeakKeysMetatable(state);
        lua_setmetatable(state, -2);
        AddToSet(state, first);
        AddToSet(state, value);
        lua_pushvalue(state, -1);
        lua_rawsetp(state, views, object);
    }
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
    if (lua_isnil(state, -1))
        return;
    lua_pushnil(state);
    lua_rawsetp(state, -3, object);
    if (!lua_istable(state, -1)) {
        wf::Finalise(state);
        return;
    }
    lua_pushnil(state);
    while (lua_next(state, -2)) {
        lua_pop(state, 1);
        const int top = lua_gettop(state);
        wf::Finalise(state);
        lua_settop(state, top);
    }
}

} // namespace ph

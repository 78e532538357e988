#include "framework/script/ScriptCall.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "framework/script/ScriptValue.h"

#include <lua.hpp>

#include <exception>

namespace wf {

namespace {

// Stack: object, name, then the arguments. Calls object[name](object, ...).
// No C++ object with a destructor may live in this frame: a Lua error leaves
// it by a long jump.
int CallMethodOfObject(lua_State* state)
{
    const int count = lua_gettop(state);
    lua_pushvalue(state, 2);
    lua_gettable(state, 1);
    if (lua_isnil(state, -1))
        return luaL_error(state, "attempt to call method '%s' (a nil value)", lua_tostring(state, 2));
    lua_pushvalue(state, 1);
    for (int i = 3; i <= count; ++i)
        lua_pushvalue(state, i);
    lua_call(state, count - 1, 0);
    return 0;
}

bool PushArgument(lua_State* state, ScriptArgumentPusher pushArgument, const void* argument)
{
    try {
        pushArgument(state, argument);
        return true;
    } catch (const std::exception& e) {
        // An argument the binding layer cannot convert: Lua never runs.
        ScriptEngine::Instance().LogError(ph::string("script invocation cast failed error:\n") +
                                          e.what());
    }
    return false;
}

// Starts the call with the message handler below the callee (at `handler`)
// and `count` arguments above it.
void RunProtected(lua_State* state, int handler, int count)
{
    const int status = lua_pcall(state, count, 0, handler);
    // A runtime error has been logged by the handler; the others (out of
    // memory, an error inside the handler) never reach it.
    if (status != LUA_OK && status != LUA_ERRRUN)
        ScriptEngine::Instance().LogLastError("script invocation error:");
}

} // namespace

void CallScriptFunction(const ScriptValue& function, const ScriptValue* self,
                        ScriptArgumentPusher pushArgument, const void* argument)
{
    lua_State* state = ScriptEngine::Instance().GetState();
    LuaStackGuard guard(state);
    if (!lua_checkstack(state, 4))
        return;
    lua_pushcfunction(state, &ScriptEngine::OnLuaError);
    const int handler = lua_gettop(state);
    function.Push(state);
    int count = 0;
    if (self) {
        self->Push(state);
        ++count;
    }
    if (pushArgument) {
        if (!PushArgument(state, pushArgument, argument))
            return;
        ++count;
    }
    RunProtected(state, handler, count);
}

void CallScriptMethod(const ScriptValue& object, const ph::string& name,
                      ScriptArgumentPusher pushArgument, const void* argument)
{
    lua_State* state = ScriptEngine::Instance().GetState();
    LuaStackGuard guard(state);
    if (!lua_checkstack(state, 5))
        return;
    lua_pushcfunction(state, &ScriptEngine::OnLuaError);
    const int handler = lua_gettop(state);
    lua_pushcfunction(state, &CallMethodOfObject);
    object.Push(state);
    lua_pushlstring(state, name.data(), name.size());
    int count = 2;
    if (pushArgument) {
        if (!PushArgument(state, pushArgument, argument))
            return;
        ++count;
    }
    RunProtected(state, handler, count);
}

} // namespace wf

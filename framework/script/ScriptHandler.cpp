#include "framework/script/ScriptHandler.h"

#include "framework/script/ScriptInvocation.h"
#include "framework/script/ScriptInvocationTarget.h"
#include "framework/script/ScriptNamedInvocation.h"
#include "framework/script/ScriptNamedInvocationTarget.h"

namespace wf {

namespace {

ph::Pointer<Invocation> Adopt(Invocation* fresh)
{
    ph::Pointer<Invocation> invocation(fresh);
    fresh->Release();
    return invocation;
}

} // namespace

ScriptValue ToScriptValue(const luabind::object& value)
{
    if (!value.is_valid())
        return ScriptValue();
    lua_State* state = value.interpreter();
    value.push(state);
    ScriptValue held(state, -1);
    lua_pop(state, 1);
    return held;
}

bool IsHandlerName(const luabind::object& handler)
{
    return luabind::type(handler) == LUA_TSTRING;
}

ph::Pointer<Invocation> MakeScriptInvocation(const luabind::object& handler)
{
    if (IsHandlerName(handler))
        return Adopt(new ScriptNamedInvocation(luabind::object_cast<ph::string>(handler)));
    return Adopt(new ScriptInvocation(ToScriptValue(handler)));
}

ph::Pointer<Invocation> MakeScriptInvocation(const luabind::object& handler,
                                             const luabind::object& target)
{
    if (IsHandlerName(handler))
        return Adopt(new ScriptNamedInvocationTarget(luabind::object_cast<ph::string>(handler),
                                                     ToScriptValue(target)));
    return Adopt(new ScriptInvocationTarget(ToScriptValue(handler), ToScriptValue(target)));
}

} // namespace wf

/*
 * Turns a handler passed from Lua into an invocation object. A Lua string picks a form that looks
 * the name up at call time. Any other value is held in the registry through a ScriptValue and
 * called directly. An optional target is held the same way and becomes either self or the object
 * whose method is named.
 */
#include "framework/script/ScriptHandler.h"

#include "framework/script/ScriptInvocation.h"
#include "framework/script/ScriptInvocationTarget.h"
#include "framework/script/ScriptNamedInvocation.h"
#include "framework/script/ScriptNamedInvocationTarget.h"

namespace wf {

ScriptValue ToScriptValue(const luabind::object& value)
{
    if (!value.is_valid())
        return ScriptValue();
    // Pushes the value onto its own interpreter's stack so the ScriptValue constructor can take a
    // reference from index -1, then pops it so the stack is left as it was.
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
        return AdoptReference<Invocation>(
            new ScriptNamedInvocation(luabind::object_cast<ph::string>(handler)));
    return AdoptReference<Invocation>(new ScriptInvocation(ToScriptValue(handler)));
}

ph::Pointer<Invocation> MakeScriptInvocation(const luabind::object& handler,
                                             const luabind::object& target)
{
    if (IsHandlerName(handler))
        return AdoptReference<Invocation>(new ScriptNamedInvocationTarget(
            luabind::object_cast<ph::string>(handler), ToScriptValue(target)));
    return AdoptReference<Invocation>(
        new ScriptInvocationTarget(ToScriptValue(handler), ToScriptValue(target)));
}

} // namespace wf

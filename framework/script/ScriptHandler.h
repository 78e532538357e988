#pragma once

// Invocations made from the handlers scripts pass to bound functions. A
// handler is a function or the name of a global function; with a target it
// is a function called with the target as self, or the name of a method of
// the target. A Lua string selects a named form, any other value the
// function form (one that cannot be called fails, logged, when invoked).
//
// Each maker returns a new invocation holding its first reference, ready to
// be stored by the owner:
//     timer->SetAction(wf::MakeScriptInvocation(handler, self));
//     control->SetAction(wf::MakeMethodInvocationArg<wf::GUIControl*>(method, target));
// For binding files only: this header brings luabind in.

#include "foundation/Pointer.h"
#include "foundation/ScriptBinding.h"
#include "foundation/String.h"
#include "framework/script/Invocation.h"
#include "framework/script/InvocationArg.h"
#include "framework/script/ScriptInvocationArg.h"
#include "framework/script/ScriptInvocationTargetArg.h"
#include "framework/script/ScriptNamedInvocationArg.h"
#include "framework/script/ScriptNamedInvocationTargetArg.h"
#include "framework/script/ScriptValue.h"

#include <luabind/object.hpp>

namespace wf {

// A hold on a Lua value passed to a bound function (nil for an invalid
// object).
ScriptValue ToScriptValue(const luabind::object& value);

// True for a Lua string: the handler names a function or a method.
bool IsHandlerName(const luabind::object& handler);

// handler(): ScriptNamedInvocation or ScriptInvocation.
ph::Pointer<Invocation> MakeScriptInvocation(const luabind::object& handler);
// target[handler](target) or handler(target): ScriptNamedInvocationTarget or
// ScriptInvocationTarget.
ph::Pointer<Invocation> MakeScriptInvocation(const luabind::object& handler,
                                             const luabind::object& target);

// Handlers whose Lua signature already says "name" (action setters, event
// listeners, mouse tracking): the global function called with the
// argument, and target[methodName](target, argument).
template <class T>
ph::Pointer<InvocationArg<T>> MakeNamedInvocationArg(const ph::string& functionName)
{
    return AdoptReference<InvocationArg<T>>(new ScriptNamedInvocationArg<T>(functionName));
}

template <class T>
ph::Pointer<InvocationArg<T>> MakeMethodInvocationArg(const ph::string& methodName,
                                                      const luabind::object& target)
{
    return AdoptReference<InvocationArg<T>>(
        new ScriptNamedInvocationTargetArg<T>(methodName, ToScriptValue(target)));
}

// Any handler, called with one argument after the target (if any):
// handler(argument) by name or value, target[handler](target, argument),
// handler(target, argument).
template <class T>
ph::Pointer<InvocationArg<T>> MakeScriptInvocationArg(const luabind::object& handler)
{
    if (IsHandlerName(handler))
        return MakeNamedInvocationArg<T>(luabind::object_cast<ph::string>(handler));
    return AdoptReference<InvocationArg<T>>(new ScriptInvocationArg<T>(ToScriptValue(handler)));
}

template <class T>
ph::Pointer<InvocationArg<T>> MakeScriptInvocationArg(const luabind::object& handler,
                                                      const luabind::object& target)
{
    if (IsHandlerName(handler))
        return MakeMethodInvocationArg<T>(luabind::object_cast<ph::string>(handler), target);
    return AdoptReference<InvocationArg<T>>(
        new ScriptInvocationTargetArg<T>(ToScriptValue(handler), ToScriptValue(target)));
}

} // namespace wf

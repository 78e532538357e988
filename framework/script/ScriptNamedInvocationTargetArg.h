#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"
#include "framework/script/ScriptArgument.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptValue.h"

#include <utility>

namespace wf {

// Calls a method of a Lua object by name with the argument:
// object[name](object, a). Does nothing when the object is nil or false; a
// missing method is a logged Lua error.
template <class T>
class ScriptNamedInvocationTargetArg : public InvocationArg<T> {
public:
    ScriptNamedInvocationTargetArg(ph::string methodName, ScriptValue object)
        : methodName_(std::move(methodName)), object_(std::move(object))
    {
    }

    void Invoke(T argument) override
    {
        if (!object_.IsTruthy())
            return;
        // The script may drop the last reference to this invocation.
        const ph::Pointer<ph::RefCounter> keepAlive(this);
        CallScriptMethod(object_, methodName_, &PushScriptArgument<T>, &argument);
    }

private:
    const ph::string methodName_;
    const ScriptValue object_;
};

} // namespace wf

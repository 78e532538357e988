#pragma once

#include "foundation/Pointer.h"
#include "framework/script/InvocationArg.h"
#include "framework/script/ScriptArgument.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptValue.h"

#include <utility>

namespace wf {

// Calls a Lua function held as a value with a self and the argument:
// function(self, a). Does nothing unless function and self are both neither
// nil nor false.
template <class T>
class ScriptInvocationTargetArg : public InvocationArg<T> {
public:
    ScriptInvocationTargetArg(ScriptValue function, ScriptValue self)
        : function_(std::move(function)), self_(std::move(self))
    {
    }

    void Invoke(T argument) override
    {
        if (!function_.IsTruthy() || !self_.IsTruthy())
            return;
        // The script may drop the last reference to this invocation.
        const ph::Pointer<ph::RefCounter> keepAlive(this);
        CallScriptFunction(function_, &self_, &PushScriptArgument<T>, &argument);
    }

private:
    const ScriptValue function_;
    const ScriptValue self_;
};

} // namespace wf

#pragma once

#include "foundation/Pointer.h"
#include "framework/script/InvocationArg.h"
#include "framework/script/ScriptArgument.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptValue.h"

#include <utility>

namespace wf {

// Calls a Lua function held as a value with the argument: function(a). There
// is no guard: a nil function is called and fails as a logged Lua error.
template <class T>
class ScriptInvocationArg : public InvocationArg<T> {
public:
    explicit ScriptInvocationArg(ScriptValue function) : function_(std::move(function)) {}

    void Invoke(T argument) override
    {
        // The script may drop the last reference to this invocation.
        const ph::Pointer<ph::RefCounter> keepAlive(this);
        CallScriptFunction(function_, nullptr, &PushScriptArgument<T>, &argument);
    }

private:
    const ScriptValue function_;
};

} // namespace wf

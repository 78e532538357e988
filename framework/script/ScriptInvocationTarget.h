#pragma once

#include "framework/script/Invocation.h"
#include "framework/script/ScriptValue.h"

namespace wf {

// Calls a Lua function held as a value with a self: function(self). Does
// nothing unless both are neither nil nor false.
class ScriptInvocationTarget : public Invocation {
public:
    ScriptInvocationTarget(ScriptValue function, ScriptValue self);
    void Invoke() override;

private:
    const ScriptValue function_;
    const ScriptValue self_;
};

} // namespace wf

#pragma once

#include "framework/script/Invocation.h"
#include "framework/script/ScriptValue.h"

namespace wf {

// Calls a Lua function held as a value: function(). Does nothing when the
// value is nil or false.
class ScriptInvocation : public Invocation {
public:
    explicit ScriptInvocation(ScriptValue function);
    void Invoke() override;

private:
    const ScriptValue function_;
};

} // namespace wf

#pragma once

#include "foundation/String.h"
#include "framework/script/Invocation.h"
#include "framework/script/ScriptValue.h"

namespace wf {

// Calls a method of a Lua object (a table or a bound object) by name:
// object[name](object). Does nothing when the object is nil or false; a
// missing method is a logged Lua error.
class ScriptNamedInvocationTarget : public Invocation {
public:
    ScriptNamedInvocationTarget(ph::string methodName, ScriptValue object);
    void Invoke() override;

private:
    const ph::string methodName_;
    const ScriptValue object_;
};

} // namespace wf

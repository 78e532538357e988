#include "framework/script/ScriptInvocationTarget.h"

#include "foundation/Pointer.h"
#include "framework/script/ScriptCall.h"

#include <utility>

namespace wf {

ScriptInvocationTarget::ScriptInvocationTarget(ScriptValue function, ScriptValue self)
    : function_(std::move(function)), self_(std::move(self))
{
}

void ScriptInvocationTarget::Invoke()
{
    if (!function_.IsTruthy() || !self_.IsTruthy())
        return;
    // The script may drop the last reference to this invocation.
    const ph::Pointer<ph::RefCounter> keepAlive(this);
    CallScriptFunction(function_, &self_, nullptr, nullptr);
}

} // namespace wf

#include "framework/script/ScriptInvocation.h"

#include "foundation/Pointer.h"
#include "framework/script/ScriptCall.h"

#include <utility>

namespace wf {

ScriptInvocation::ScriptInvocation(ScriptValue function) : function_(std::move(function)) {}

void ScriptInvocation::Invoke()
{
    if (!function_.IsTruthy())
        return;
    // The script may drop the last reference to this invocation.
    const ph::Pointer<ph::RefCounter> keepAlive(this);
    CallScriptFunction(function_, nullptr, nullptr, nullptr);
}

} // namespace wf

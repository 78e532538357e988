#include "framework/script/ScriptNamedInvocationTarget.h"

#include "foundation/Pointer.h"
#include "framework/script/ScriptCall.h"

#include <utility>

namespace wf {

ScriptNamedInvocationTarget::ScriptNamedInvocationTarget(ph::string methodName, ScriptValue object)
    : methodName_(std::move(methodName)), object_(std::move(object))
{
}

void ScriptNamedInvocationTarget::Invoke()
{
    if (!object_.IsTruthy())
        return;
    // The script may drop the last reference to this invocation.
    const ph::Pointer<ph::RefCounter> keepAlive(this);
    CallScriptMethod(object_, methodName_, nullptr, nullptr);
}

} // namespace wf

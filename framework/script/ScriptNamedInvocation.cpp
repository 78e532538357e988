#include "framework/script/ScriptNamedInvocation.h"

#include "foundation/Pointer.h"
#include "foundation/ScriptEngine.h"

#include <utility>

namespace wf {

ScriptNamedInvocation::ScriptNamedInvocation(ph::string functionName)
    : functionName_(std::move(functionName))
{
}

void ScriptNamedInvocation::Invoke()
{
    // The script may drop the last reference to this invocation; the name
    // is still read when a failure is logged.
    const ph::Pointer<ph::RefCounter> keepAlive(this);
    ScriptEngine::Instance().CallFunction(functionName_);
}

} // namespace wf

#pragma once

#include "foundation/Pointer.h"
#include "foundation/ScriptEngineCalls.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"

#include <utility>

namespace wf {

// Calls the global Lua function of that name (looked up at each call) with
// the argument, through the script engine, which logs a missing function, an
// error or an argument it cannot convert.
template <class T>
class ScriptNamedInvocationArg : public InvocationArg<T> {
public:
    explicit ScriptNamedInvocationArg(ph::string functionName)
        : functionName_(std::move(functionName))
    {
    }

    void Invoke(T argument) override
    {
        // The script may drop the last reference to this invocation; the
        // name is still read when a failure is logged.
        const ph::Pointer<ph::RefCounter> keepAlive(this);
        ScriptEngine::Instance().CallFunction(functionName_, argument);
    }

private:
    const ph::string functionName_;
};

} // namespace wf

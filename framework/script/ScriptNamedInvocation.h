#pragma once

#include "foundation/String.h"
#include "framework/script/Invocation.h"

namespace wf {

// Calls the global Lua function of that name (looked up at each call)
// through the script engine, which logs a missing function or an error.
class ScriptNamedInvocation : public Invocation {
public:
    explicit ScriptNamedInvocation(ph::string functionName);
    void Invoke() override;

private:
    const ph::string functionName_;
};

} // namespace wf

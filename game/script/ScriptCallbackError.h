#pragma once

#include "foundation/String.h"

#include <stdexcept>

namespace gf {

// A Lua method that the engine called on a script object failed; what() is
// the Lua message, which the script engine has already logged.
class ScriptCallbackFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Inside a catch block: logs the failure being handled as a script callback
// of owner that was treated as declined. The failure may be a
// ScriptCallbackFailure, the binding layer's cast error (a callback that
// answered no boolean) or any other exception.
void LogScriptCallbackError(const ph::string& owner, const char* callback);

} // namespace gf

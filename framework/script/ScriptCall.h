#pragma once

#include "foundation/String.h"

struct lua_State;

namespace wf {

class ScriptValue;

// Pushes one argument onto the Lua stack; may throw the binding layer's
// errors (an argument of a class that was never registered).
using ScriptArgumentPusher = void (*)(lua_State* state, const void* argument);

// The calls behind the script invocations. Each runs in a protected call
// whose message handler is the script engine's (it logs the Lua message),
// catches every binding-layer failure, logs it and returns normally with the
// Lua stack as it was. pushArgument null means no argument.

// function(self, argument); self null means no self.
void CallScriptFunction(const ScriptValue& function, const ScriptValue* self,
                        ScriptArgumentPusher pushArgument, const void* argument);

// object[name](object, argument). The lookup runs inside the protected call:
// a missing method, or an object that cannot be indexed, is a logged Lua
// error.
void CallScriptMethod(const ScriptValue& object, const ph::string& name,
                      ScriptArgumentPusher pushArgument, const void* argument);

} // namespace wf

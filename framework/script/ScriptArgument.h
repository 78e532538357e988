#pragma once

// How an invocation's argument reaches Lua: through the binding layer, so a
// pointer to a bound engine class becomes the script object of its dynamic
// class (without a reference; ScriptObjectViews.h detaches it when the
// object dies) and a ph::Vector<float> a "Point". Brings
// luabind in: included by the argument-taking script invocations only.

#include "foundation/ScriptObjectViews.h"

#include <luabind/detail/call_function.hpp>

namespace wf {

template <class T>
void PushScriptArgument(lua_State* state, const void* argument)
{
    luabind::detail::convert_to_lua(state, *static_cast<const T*>(argument));
}

} // namespace wf

#pragma once

// How an invocation's argument reaches Lua: through the binding layer, so a
// pointer to a bound engine class becomes the script object of its dynamic
// class (without a reference; ScriptObjectViews.h detaches it when the
// object dies) and a ph::Vector<float> a "Point". Brings
// luabind in: included by the argument-taking script invocations only.
//
// A script-extensible object made by C++ (an event a game object sends, a
// task the engine made) has no Lua self for the binding layer to push, which
// it cannot handle; it gets a new Lua value holding a counted reference.

#include "foundation/ScriptObjectViews.h"
#include "foundation/ScriptSelf.h"

#include <luabind/detail/call_function.hpp>

namespace wf {

template <class T>
void PushScriptArgument(lua_State* state, const void* argument)
{
    const T& value = *static_cast<const T*>(argument);
    if constexpr (kIsScriptExtensiblePointer<T>) {
        if (value && !wf::HasScriptSelf(*value))
            return PushWithoutScriptSelf(state, value);
    }
    luabind::detail::convert_to_lua(state, value);
}

} // namespace wf

#pragma once

// The typed CallFunction forms. They convert their arguments through the
// binding layer, so this header brings luabind in; include it only where a
// typed form is called.

#include "foundation/ScriptEngine.h"
#include "foundation/ScriptObjectViews.h"
#include "foundation/ScriptSelf.h"

#include <luabind/detail/call_function.hpp>

#include <tuple>

namespace wf {

template <class A>
void ScriptEngine::CallFunction(const ph::string& name, const A& a)
{
    using Arguments = std::tuple<const A&>;
    const Arguments arguments(a);
    CallProtected(
        name,
        [](lua_State* state, const ph::string& function, const void* packed) {
            const Arguments& args = *static_cast<const Arguments*>(packed);
            if constexpr (kIsScriptExtensiblePointer<A>) {
                if (std::get<0>(args) && !wf::HasScriptSelf(*std::get<0>(args))) {
                    PushWithoutScriptSelf(state, std::get<0>(args));
                    const luabind::object value(luabind::from_stack(state, -1));
                    lua_pop(state, 1);
                    luabind::call_function<void>(state, function.c_str(), value);
                    return;
                }
            }
            luabind::call_function<void>(state, function.c_str(), std::get<0>(args));
        },
        &arguments, " runtime error");
}

// Unlike the other forms, this one logs a Lua error as "... cast runtime
// error"; the texts stay as they are because people search logs for them.
template <class A, class B>
void ScriptEngine::CallFunction(const ph::string& name, const A& a, const B& b)
{
    using Arguments = std::tuple<const A&, const B&>;
    const Arguments arguments(a, b);
    CallProtected(
        name,
        [](lua_State* state, const ph::string& function, const void* packed) {
            const Arguments& args = *static_cast<const Arguments*>(packed);
            luabind::call_function<void>(state, function.c_str(), std::get<0>(args),
                                         std::get<1>(args));
        },
        &arguments, " cast runtime error");
}

} // namespace wf

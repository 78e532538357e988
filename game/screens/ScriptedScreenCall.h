#pragma once

// The one definition of ScriptedScreen::CallScript, for the .cpp files of the
// scripted screens (ScriptedScreen and GameScreen, which call their own
// callbacks with their own argument types).

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "game/screens/ScriptedScreen.h"
#include "game/script/ScriptCallbackError.h"

#include <luabind/error.hpp>
#include <luabind/object.hpp>

#include <stdexcept>

namespace gf {

template <class R, class... Arguments>
R ScriptedScreen::CallScript(const char* name, const Arguments&... arguments)
{
    if (!HasScriptObject())
        throw std::runtime_error("Attempt to call nonexistent function");
    lua_State* state = luabind::detail::wrap_access::ref(*this).state();
    // A failed call leaves its message on the stack; so does nothing else.
    // The state is the script engine's, where the message is read.
    wf::LuaStackGuard guard(state);
    try {
        return call<R>(name, arguments...);
    } catch (const luabind::error&) {
        throw ScriptCallbackFailure(wf::ScriptEngine::Instance().GetErrorMessage());
    }
}

} // namespace gf

#include "game/script/GameScreenQuery.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "foundation/ScriptObjectViews.h"
#include "game/screens/GameScreen.h"
#include "game/screens/Screen.h"
#include "game/script/ScriptCallbackError.h"

#include <luabind/detail/call_function.hpp>
#include <luabind/error.hpp>
#include <luabind/object.hpp>

namespace gf {

bool IsGameScreen(const ph::Pointer<Screen>& screen)
{
    // A real game screen is one whatever the script says; the script names
    // the others it wants treated as such.
    if (dynamic_cast<GameScreen*>(screen.Get()))
        return true;
    lua_State* state = wf::ScriptEngine::Instance().GetState();
    wf::LuaStackGuard guard(state);
    try {
        const luabind::object answer =
            luabind::call_function<luabind::object>(state, "isGameScreen", screen.Get());
        answer.push(state);
        return lua_toboolean(state, -1) != 0;
    } catch (const luabind::error&) {
        throw ScriptCallbackFailure(wf::ScriptEngine::Instance().GetErrorMessage());
    }
}

} // namespace gf

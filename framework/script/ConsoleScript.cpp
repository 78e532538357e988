/*
 * Bridges the console to the Lua function that interprets typed lines, turning every failed call
 * into log entries and an empty reply.
 */
#include "framework/script/ConsoleScript.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptEngine.h"
#include "framework/Console.h"

#include <luabind/detail/call_function.hpp>
#include <luabind/error.hpp>

#include <exception>

namespace wf {

ph::string CallProcessConsoleCommand(Console* console, const ph::string& line)
{
    static const char* const kFunction = "ProcessConsoleCommand";
    ScriptEngine& scripts = ScriptEngine::Instance();
    lua_State* state = scripts.GetState();
    LuaStackGuard guard(state);
    try {
        // The reply is converted to std::string; a result of any other type raises cast_failed,
        // which is handled below.
        return luabind::call_function<std::string>(state, kFunction, console, line);
    } catch (const luabind::error&) {
        // The message handler has logged the Lua message already.
        scripts.LogError(ph::string("script call function ") + kFunction + " runtime error");
    } catch (const luabind::cast_failed&) {
        scripts.LogError(ph::string("script call function ") + kFunction + " cast failed error");
    } catch (const std::exception& e) {
        // The console's class is not known to the scripts.
        scripts.LogError(e.what());
        scripts.LogError(ph::string("script call function ") + kFunction + " cast failed error");
    }
    // This is reached only after a caught exception. The Lua side also answers an empty string
    // when a command returns nil, so an empty reply here cannot be told apart from a command that
    // had nothing to say.
    return ph::string();
}

} // namespace wf

#include "framework/script/ConsoleBindings.h"

#include "foundation/LuaStackGuard.h"
#include "foundation/ScriptBinding.h"
#include "framework/Console.h"
#include "framework/script/RegisteredClass.h"

#include <luabind/function.hpp>
#include <luabind/object.hpp>
#include <luabind/scope.hpp>

#include <cstring>

namespace {

// The command table and the function that runs a typed line. A command is
// found by the line's first word only; the line itself is never run as Lua.
const char* const kCommandChunk = R"(ConsoleCommands = {
    exit = function(params)
        GetApplication():PerformExit()
        return "exiting."
    end,
    collectGarbage = function(params)
        collectgarbage()
        return "calling garbage collector"
    end,
    dropTextureCache = function(params)
        GetApplication():DropTextureCache()
        return "dropping texture cahce"
    end,
}

function ProcessConsoleCommand(console, command)
    local params = {}
    for word in string.gmatch(command, "%w+") do
        params[#params + 1] = word
    end
    for name, run in pairs(ConsoleCommands) do
        if name == params[1] then
            local reply = run(params)
            if reply == nil then
                return ""
            end
            return reply
        end
    end
    return "Command not found: '" .. command .. "'"
end
)";

void ShowConsole() {}

// The calling script's position, for the prompt: its source and line.
void BlockExecution(wf::Console& console, lua_State* state)
{
    lua_Debug caller{};
    ph::string source = "?";
    int line = -1;
    if (lua_getstack(state, 1, &caller) && lua_getinfo(state, "Sln", &caller)) {
        if (caller.source)
            source = caller.source;
        line = caller.currentline;
    }
    console.BlockExecution(source + " line: " + std::to_string(line));
}

void RunCommandChunk(lua_State* state)
{
    // A chunk that fails leaves ProcessConsoleCommand undefined: every
    // entered line then logs the failed call.
    wf::LuaStackGuard guard(state);
    if (luaL_loadbuffer(state, kCommandChunk, std::strlen(kCommandChunk), kCommandChunk) != 0)
        return;
    lua_pcall(state, 0, 0, 0);
}

} // namespace

bool RegisterConsoleBindings(lua_State* state)
{
    if (!wf::IsClassRegistered(state, typeid(wf::Element), "Element", "RegisterConsoleBindings"))
        return false;
    using namespace luabind;
    using wf::Console;
    module(state)[
        def("ShowConsole", &ShowConsole),
        class_<Console, wf::Element, ph::Pointer<Console>>("Console")
            .def("Log", &Console::Log)
            .def("BlockExecution", &BlockExecution)
            .def("RegisterCommand", &Console::RegisterCommand)
    ];
    // From here on the name is the console, not its class.
    Console& console = Console::GetMainConsole();
    globals(state)["Console"] = &console;

    console.RegisterCommand("exit");
    console.RegisterCommand("collectGarbage");
    console.RegisterCommand("dropTextureCache");
    RunCommandChunk(state);
    return true;
}

#pragma once

// Helpers for tests that drive the script engine.

#include "foundation/ScriptEngine.h"

#include "tests/foundation/FileTestSupport.h"

#include <lua.hpp>

#include <string>

namespace test {

using testfiles::LogCapture;

inline lua_State* State()
{
    return wf::ScriptEngine::Instance().GetState();
}

inline bool RunLua(const std::string& text)
{
    return wf::ScriptEngine::Instance().DoString(text.c_str());
}

// The global's value as text: strings and numbers as Lua prints them,
// booleans as "true"/"false", anything else "nil".
inline std::string GlobalText(const char* name)
{
    lua_State* L = State();
    lua_getglobal(L, name);
    std::string value = "nil";
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        value = lua_tostring(L, -1);
    else if (lua_isboolean(L, -1))
        value = lua_toboolean(L, -1) ? "true" : "false";
    lua_pop(L, 1);
    return value;
}

// Runs a Lua file from the source tree (tests/foundation/lua/<name>).
inline bool RunTestScript(const std::string& name)
{
    const std::string path = std::string(VELLMOOR_SOURCE_DIR) + "/tests/foundation/lua/" + name;
    return RunLua(testfiles::ReadFile(path));
}

} // namespace test

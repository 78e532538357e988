#pragma once

// Helpers for tests that drive the script engine.

#include "foundation/Log.h"
#include "foundation/ScriptEngine.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace test {

// Collects the messages of every log line written while it lives.
class LogCapture {
public:
    LogCapture() { ph::SetLogListener(&LogCapture::Receive, this); }
    ~LogCapture() { ph::SetLogListener(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    static void Receive(int, const std::string& message, void* context)
    {
        static_cast<LogCapture*>(context)->lines_.push_back(message);
    }

    std::vector<std::string> lines_;
};

inline lua_State* State()
{
    return wf::ScriptEngine::Instance().GetState();
}

inline bool RunLua(const std::string& text)
{
    return wf::ScriptEngine::Instance().DoString(text.c_str());
}

// The global's value as text ("nil" when it is not a string or a number).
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

inline double GlobalNumber(const char* name)
{
    lua_State* L = State();
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

} // namespace test

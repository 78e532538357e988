#include "foundation/ScriptEngine.h"
#include "foundation/ScriptEngineCalls.h"
#include "foundation/ScriptBinding.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::GlobalText;
using test::LogCapture;
using test::RunLua;
using test::State;

struct CallTarget {
    std::string Name() const { return "target"; }
};

// Never registered: passing it to Lua cannot be converted.
struct UnregisteredTarget {};

void RegisterCallTarget()
{
    static const bool registered = [] {
        luabind::module(State())[luabind::class_<CallTarget>("CallTarget").def("Name", &CallTarget::Name)];
        return true;
    }();
    (void)registered;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(ScriptEngine, OpensTheStandardLibraries)
{
    ASSERT_TRUE(RunLua(
        "libs = ''\n"
        "for _, name in ipairs({'package', 'coroutine', 'table', 'io', 'os', 'string', 'bit32',"
        "                       'math', 'debug'}) do\n"
        "  if type(_G[name]) ~= 'table' then libs = libs .. name .. ' ' end\n"
        "end\n"
        "assert(bit32.band(0xF0, 0x3C) == 0x30)\n"
        "assert(coroutine.resume(coroutine.create(function() end)))\n"
        "assert(type(debug.traceback) == 'function')\n"));
    EXPECT_EQ(GlobalText("libs"), "") << "missing libraries";
}

TEST(ScriptEngine, DoStringRunsTextAndKeepsTheStack)
{
    LogCapture log;
    const int top = lua_gettop(State());
    EXPECT_TRUE(RunLua("doStringValue = 6 * 7 return 1, 2, 3"));
    EXPECT_EQ(GlobalText("doStringValue"), "42");
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_TRUE(log.Lines().empty());
}

struct DoStringFailure {
    const char* name;
    const char* text;
    std::string message; // the Lua message after "Lua do string error:\n"
};

TEST(ScriptEngine, DoStringFailuresAreLogged)
{
    const std::vector<DoStringFailure> cases = {
        {"syntax error", "x = = 1", "[string \"x = = 1\"]:1: unexpected symbol near '='"},
        {"runtime error", "error('boom')", "[string \"error('boom')\"]:1: boom"},
        {"calling nil", "missingFunction()",
         "[string \"missingFunction()\"]:1: attempt to call global 'missingFunction' (a nil value)"},
        {"number error value", "error(42, 0)", "42"},
        {"table error value logs nothing after the prefix", "error({})", ""},
        {"nil error value", "error()", ""},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const int top = lua_gettop(State());
        EXPECT_FALSE(RunLua(c.text)) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0], "Lua do string error:\n" + c.message) << c.name;
        EXPECT_EQ(lua_gettop(State()), top) << c.name;
    }

    LogCapture log;
    EXPECT_FALSE(wf::ScriptEngine::Instance().DoString(nullptr));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ScriptEngine, CallFunctionCallsByName)
{
    LogCapture log;
    ASSERT_TRUE(RunLua("calls = 0 function CountCall() calls = calls + 1 return 'ignored' end"));
    const int top = lua_gettop(State());
    wf::ScriptEngine::Instance().CallFunction("CountCall");
    wf::ScriptEngine::Instance().CallFunction("CountCall");
    EXPECT_EQ(GlobalText("calls"), "2");
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ScriptEngine, TypedCallFunctionPassesArguments)
{
    RegisterCallTarget();
    ASSERT_TRUE(RunLua("function Receive1(t) received = t:Name() end\n"
                       "function Receive2(t, key) received = t:Name() .. ':' .. key end\n"
                       "function ReceiveText(a, b) received = a .. b end"));
    LogCapture log;
    CallTarget target;
    auto& engine = wf::ScriptEngine::Instance();

    engine.CallFunction("Receive1", &target);
    EXPECT_EQ(GlobalText("received"), "target");
    engine.CallFunction("Receive2", &target, 27);
    EXPECT_EQ(GlobalText("received"), "target:27");
    engine.CallFunction("ReceiveText", std::string("a b"), 1.5);
    EXPECT_EQ(GlobalText("received"), "a b1.5");
    EXPECT_TRUE(log.Lines().empty());
}

struct CallFailure {
    const char* name;
    void (*call)();
    std::vector<std::string> lines; // a line ending in "*" matches by prefix
};

TEST(ScriptEngine, CallFunctionFailuresAreLoggedAndSwallowed)
{
    RegisterCallTarget();
    ASSERT_TRUE(RunLua("function RaiseText() error('bad thing') end\n"
                       "function RaiseTable() error({}) end\n"
                       "function RaiseWithArgs(t, key) error('key ' .. key) end\n"
                       "notAFunction = 5"));
    static CallTarget target;
    const std::vector<CallFailure> cases = {
        {"missing function", [] { wf::ScriptEngine::Instance().CallFunction("NoSuchFunction"); },
         {"attempt to call a nil value", "script call function NoSuchFunction runtime error"}},
        {"not a function", [] { wf::ScriptEngine::Instance().CallFunction("notAFunction"); },
         {"attempt to call a number value", "script call function notAFunction runtime error"}},
        {"Lua error", [] { wf::ScriptEngine::Instance().CallFunction("RaiseText"); },
         {"[string *", "script call function RaiseText runtime error"}},
        {"table error value", [] { wf::ScriptEngine::Instance().CallFunction("RaiseTable"); },
         {"", "script call function RaiseTable runtime error"}},
        {"one argument", [] { wf::ScriptEngine::Instance().CallFunction("RaiseText", &target); },
         {"[string *", "script call function RaiseText runtime error"}},
        {"two arguments say cast runtime error",
         [] { wf::ScriptEngine::Instance().CallFunction("RaiseWithArgs", &target, 5); },
         {"[string *", "script call function RaiseWithArgs cast runtime error"}},
        {"argument that cannot be converted",
         [] {
             UnregisteredTarget unregistered;
             wf::ScriptEngine::Instance().CallFunction("RaiseText", &unregistered);
         },
         {"Trying to use unregistered class", "script call function RaiseText cast failed error"}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const int top = lua_gettop(State());
        c.call();
        EXPECT_EQ(lua_gettop(State()), top) << c.name;
        ASSERT_EQ(log.Lines().size(), c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const std::string& expected = c.lines[i];
            if (!expected.empty() && expected.back() == '*')
                EXPECT_TRUE(StartsWith(log.Lines()[i], expected.substr(0, expected.size() - 1)))
                    << c.name << ": " << log.Lines()[i];
            else
                EXPECT_EQ(log.Lines()[i], expected) << c.name;
        }
    }
}

TEST(ScriptEngine, FailingEveryFrameDoesNotGrowTheStack)
{
    // A handler that fails every frame once grew the stack by one error
    // value per call until Lua ran out of stack.
    ASSERT_TRUE(RunLua("function FailEveryFrame(dt) error('still broken') end"));
    LogCapture log;
    auto& engine = wf::ScriptEngine::Instance();
    const int top = lua_gettop(State());
    for (int frame = 0; frame < 200; ++frame) {
        engine.CallFunction("FailEveryFrame");
        engine.CallFunction("FailEveryFrame", 0.016);
        engine.DoString("error('also broken')");
    }
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_TRUE(lua_checkstack(State(), 100));
    engine.CallFunction("FailEveryFrame");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back(), "script call function FailEveryFrame runtime error");
}

TEST(ScriptEngine, GetErrorMessageReadsTheTopOfTheStack)
{
    auto& engine = wf::ScriptEngine::Instance();
    lua_State* L = State();
    const int top = lua_gettop(L);

    lua_pushstring(L, "plain text");
    EXPECT_EQ(engine.GetErrorMessage(), "plain text");
    lua_pushlstring(L, "with\0zero", 9);
    EXPECT_EQ(engine.GetErrorMessage(), std::string("with\0zero", 9));
    lua_pushnumber(L, 2.5);
    EXPECT_EQ(engine.GetErrorMessage(), "2.5");
    EXPECT_EQ(lua_type(L, -1), LUA_TSTRING) << "a number is converted in place";
    lua_newtable(L);
    EXPECT_EQ(engine.GetErrorMessage(), "");
    lua_pushboolean(L, 1);
    EXPECT_EQ(engine.GetErrorMessage(), "");
    lua_pushnil(L);
    EXPECT_EQ(engine.GetErrorMessage(), "");
    lua_settop(L, top);

    LogCapture log;
    lua_pushstring(L, "the message");
    engine.LogLastError("some prefix:");
    engine.LogError("plain line");
    lua_settop(L, top);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"some prefix:\nthe message", "plain line"}));
}

TEST(ScriptEngine, MessageHandlerLogsAndKeepsTheErrorValue)
{
    lua_State* L = State();
    const int top = lua_gettop(L);
    LogCapture log;
    lua_pushcfunction(L, &wf::ScriptEngine::OnLuaError);
    ASSERT_EQ(luaL_loadstring(L, "error('from a chunk', 0)"), LUA_OK);
    EXPECT_NE(lua_pcall(L, 0, 0, top + 1), LUA_OK);
    EXPECT_STREQ(lua_tostring(L, -1), "from a chunk");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"from a chunk"});
    lua_settop(L, top);
}

} // namespace

#pragma once

// Lua side shared by the invocation tests: handlers that write what they
// received into the global callLog, and a bound engine class to pass as an
// argument.

#include "foundation/ScriptBinding.h"
#include "framework/script/ScriptValue.h"

#include "tests/foundation/ScriptTestUtil.h"
#include "tests/framework/GeometryBindingsOnce.h"

#include <gtest/gtest.h>
#include <luabind/scope.hpp>

#include <string>

namespace invocationtest {

class Probe : public ph::RefCounter {
public:
    explicit Probe(std::string name) : name_(std::move(name)) {}
    std::string GetName() const { return name_; }

private:
    std::string name_;
};

// Reaches Lua as its own class when passed as a Probe*.
class SpecialProbe : public Probe {
public:
    SpecialProbe() : Probe("special") {}
    std::string Special() const { return "yes"; }
};

// Never registered: cannot be handed to Lua.
class UnboundProbe : public ph::RefCounter {};

inline void RegisterOnce()
{
    static const bool registered = [] {
        using namespace luabind;
        test::EnsureGeometryBindings(test::State());
        module(test::State())[
            class_<Probe, ph::Pointer<Probe>>("InvocationProbe").def("GetName", &Probe::GetName),
            class_<SpecialProbe, bases<Probe>, ph::Pointer<SpecialProbe>>("SpecialProbe")
                .def("Special", &SpecialProbe::Special)
        ];
        return test::RunLua(
            "function Describe(v)\n"
            "  if type(v) == 'table' then return v.name or 'table' end\n"
            "  if type(v) == 'userdata' then\n"
            "    if v.Special then return v:GetName() .. '!' end\n"
            "    if v.GetName then return v:GetName() end\n"
            "    return 'P(' .. v.x .. ',' .. v.y .. ')'\n"
            "  end\n"
            "  return tostring(v)\n"
            "end\n"
            "function Note(text) callLog = callLog .. text .. ';' end\n"
            "function GlobalHandler(a) Note('global(' .. Describe(a) .. ')') end\n"
            "function handlerFunction(a, b)\n"
            "  Note('function(' .. Describe(a) .. ',' .. Describe(b) .. ')')\n"
            "end\n"
            "function RaisingHandler() error('handler failed') end\n"
            "target = { name = 'target' }\n"
            "function target:OnEvent(a) Note('method(' .. Describe(self) .. ',' .. Describe(a) .. ')') end\n"
            "function target:Raise() error('method failed') end\n"
            "callLog = ''\n");
    }();
    ASSERT_TRUE(registered);
}

// Starts a fresh call log.
inline void ClearCalls()
{
    ASSERT_TRUE(test::RunLua("callLog = ''"));
}

inline std::string Calls()
{
    return test::GlobalText("callLog");
}

// A hold on the value of a Lua expression.
inline wf::ScriptValue Value(const std::string& expression)
{
    EXPECT_TRUE(test::RunLua("heldForTest = " + expression)) << expression;
    lua_State* L = test::State();
    lua_getglobal(L, "heldForTest");
    wf::ScriptValue value(L, -1);
    lua_pop(L, 1);
    test::RunLua("heldForTest = nil");
    return value;
}

// A log line against an expected one; an expected line ending in "*"
// matches by prefix.
inline bool Matches(const std::string& line, const std::string& expected)
{
    if (!expected.empty() && expected.back() == '*')
        return line.compare(0, expected.size() - 1, expected, 0, expected.size() - 1) == 0;
    return line == expected;
}

inline void Collect()
{
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
}

} // namespace invocationtest

/*
 * Tests how handlers passed in from Lua become invocations: setter functions bound into the shared
 * Lua state call the Make*Invocation helpers and keep the result in a file-scope pointer. For each
 * case, Run executes one Lua line and checks the class that was built and that the stored pointer
 * is its only reference. It then invokes the handler while capturing the log, and compares the
 * call log and the logged error lines against the case. RegisterOnce has to run before any Lua,
 * and TearDown empties both pointers so no invocation is carried into the next test.
 */
#include "framework/script/ScriptHandler.h"

#include "framework/script/ScriptInvocation.h"
#include "framework/script/ScriptInvocationTarget.h"
#include "framework/script/ScriptNamedInvocation.h"
#include "framework/script/ScriptNamedInvocationTarget.h"

#include "tests/framework/InvocationTestSupport.h"

#include <gtest/gtest.h>
#include <luabind/function.hpp>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

using invocationtest::Calls;
using invocationtest::Probe;

// Each holds the invocation built by the last setter call; Run empties the one it checks before
// each case, so a setter that failed leaves it empty and the case's ASSERT catches that.
ph::Pointer<wf::Invocation> handler;
ph::Pointer<wf::InvocationArg<Probe*>> echo;

// Stand-ins for the bound functions that take handlers from scripts: the
// timer creators (any handler) and the action setters (names only).
void SetHandler1(const luabind::object& h) { handler = wf::MakeScriptInvocation(h); }
// Both SetHandler overloads are registered under one Lua name, so the number of arguments picks
// the overload: SetHandler('OnEvent', nil) reaches this one with a nil target.
void SetHandler2(const luabind::object& h, const luabind::object& t) { handler = wf::MakeScriptInvocation(h, t); }
void SetEcho1(const luabind::object& h) { echo = wf::MakeScriptInvocationArg<Probe*>(h); }
void SetEcho2(const luabind::object& h, const luabind::object& t) { echo = wf::MakeScriptInvocationArg<Probe*>(h, t); }
// The parameter is a std::string, so a Lua function value cannot match it and the call fails; the
// end of WithAnArgument checks this.
void SetAction1(const std::string& name) { echo = wf::MakeNamedInvocationArg<Probe*>(name); }
void SetAction2(const std::string& name, const luabind::object& t) { echo = wf::MakeMethodInvocationArg<Probe*>(name, t); }

void RegisterOnce()
{
    invocationtest::RegisterOnce();
    // The static initialiser registers the six functions into the shared state once per process,
    // however many tests call RegisterOnce.
    static const bool registered = [] {
        using luabind::def;
        luabind::module(test::State())[
            def("SetHandler", &SetHandler1), def("SetHandler", &SetHandler2),
            def("SetEcho", &SetEcho1), def("SetEcho", &SetEcho2),
            def("SetAction", &SetAction1), def("SetAction", &SetAction2)
        ];
        return true;
    }();
    (void)registered;
}

// One setter call in Lua, the call log expected after a single Invoke, and the log lines expected
// from that Invoke.
struct HandlerCase {
    const char* lua;
    const char* expected;
    const std::type_info* form; // the invocation class chosen; null: not checked
    std::vector<std::string> log; // a line ending in "*" matches by prefix
};

class ScriptHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterOnce();
        invocationtest::ClearCalls();
    }
    void TearDown() override
    {
        handler.Reset();
        echo.Reset();
    }

    // Held is the pointer the setter fills, and invoke calls it with the right arguments. The log
    // is captured only around invoke, so only errors raised by the call are counted, not errors
    // raised while setting the handler.
    template <class Held, class Invoke>
    void Run(const std::vector<HandlerCase>& cases, Held& held, Invoke invoke)
    {
        for (const HandlerCase& c : cases) {
            invocationtest::ClearCalls();
            held.Reset();
            ASSERT_TRUE(test::RunLua(c.lua)) << c.lua;
            ASSERT_TRUE(held) << c.lua;
            EXPECT_EQ(held->GetRefCount(), 1) << c.lua << ": the setter's reference is the only one";
            if (c.form) {
                EXPECT_EQ(typeid(*held), *c.form) << c.lua;
            }
            test::LogCapture log;
            invoke(*held);
            EXPECT_EQ(Calls(), c.expected) << c.lua;
            ASSERT_EQ(log.lines().size(), c.log.size()) << c.lua;
            for (size_t i = 0; i < c.log.size(); ++i)
                EXPECT_TRUE(invocationtest::Matches(log.lines()[i], c.log[i])) << c.lua << ": " << log.lines()[i];
        }
    }
};

// A string first argument builds a named form, and any other value, nil and numbers included,
// builds a value form. A bad value is accepted when it is set and only fails, with a logged line,
// when invoked. Example: SetHandler(nil) stays silent, while SetHandler(5) logs "attempt to call a
// number value".
TEST_F(ScriptHandler, StringsNameFunctionsOtherValuesAreFunctions)
{
    const std::vector<HandlerCase> cases = {
        {"SetHandler('GlobalHandler')", "global(nil);", &typeid(wf::ScriptNamedInvocation), {}},
        {"SetHandler(handlerFunction)", "function(nil,nil);", &typeid(wf::ScriptInvocation), {}},
        {"SetHandler(function() Note('inline') end)", "inline;", &typeid(wf::ScriptInvocation), {}},
        {"SetHandler('OnEvent', target)", "method(target,nil);", &typeid(wf::ScriptNamedInvocationTarget), {}},
        {"SetHandler(handlerFunction, target)", "function(target,nil);", &typeid(wf::ScriptInvocationTarget), {}},
        {"SetHandler(nil)", "", &typeid(wf::ScriptInvocation), {}},
        {"SetHandler('OnEvent', nil)", "", &typeid(wf::ScriptNamedInvocationTarget), {}},
        {"SetHandler(5)", "", &typeid(wf::ScriptInvocation), {"attempt to call a number value"}},
        {"SetHandler('Missing', target)", "", nullptr, {"attempt to call method 'Missing' (a nil value)"}},
        {"SetHandler('NoSuchHandler')", "", nullptr,
         {"attempt to call a nil value", "script call function NoSuchHandler runtime error"}},
        // The handler is taken when it is set, the global name when it runs.
        {"local f = handlerFunction SetHandler(f) handlerFunction = nil handlerFunction = f", "function(nil,nil);",
         nullptr, {}},
    };
    Run(cases, handler, [](wf::Invocation& h) { h.Invoke(); });
}

TEST_F(ScriptHandler, WithAnArgument)
{
    // One probe is passed raw to every case; the expected logs show it as "probe".
    ph::Pointer<Probe> probe = wf::AdoptReference(new Probe("probe"));
    const std::vector<HandlerCase> cases = {
        {"SetEcho('GlobalHandler')", "global(probe);", &typeid(wf::ScriptNamedInvocationArg<Probe*>), {}},
        {"SetEcho(handlerFunction)", "function(probe,nil);", &typeid(wf::ScriptInvocationArg<Probe*>), {}},
        {"SetEcho('OnEvent', target)", "method(target,probe);",
         &typeid(wf::ScriptNamedInvocationTargetArg<Probe*>), {}},
        {"SetEcho(handlerFunction, target)", "function(target,probe);",
         &typeid(wf::ScriptInvocationTargetArg<Probe*>), {}},
        {"SetEcho(nil)", "", nullptr, {"attempt to call a nil value"}},
        {"SetAction('GlobalHandler')", "global(probe);", &typeid(wf::ScriptNamedInvocationArg<Probe*>), {}},
        {"SetAction('OnEvent', target)", "method(target,probe);",
         &typeid(wf::ScriptNamedInvocationTargetArg<Probe*>), {}},
        {"SetAction('RaisingHandler')", "", nullptr, {"[string *",
                                                      "script call function RaisingHandler runtime error"}},
    };
    // Unlike SetHandler(nil), SetEcho(nil) logs "attempt to call a nil value": the argument form
    // still makes the call with a nil function.
    Run(cases, echo, [&](wf::InvocationArg<Probe*>& h) { h.Invoke(probe.Get()); });

    test::LogCapture log;
    EXPECT_FALSE(test::RunLua("SetAction(handlerFunction)")) << "the named setters take names only";
    // With no arguments, neither SetAction overload matches, so the Lua call fails.
    EXPECT_FALSE(test::RunLua("SetAction()"));
}

} // namespace

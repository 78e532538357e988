/*
 * Tests the eight script invocation classes directly: a function value or a global or method name,
 * each with or without a self object, and each with or without one argument. Each case builds a
 * fresh invocation from the Lua expression text given to Value or from a name, invokes it through
 * InvokeAny, and checks the call log. It also checks that the Lua stack top is unchanged and that
 * no reference is left on the argument or the invocation. Further tests cover nil and false
 * guards, logged failures that can be repeated, lifetimes measured with __gc counters and Collect,
 * a script releasing its own invocation, values handed over from coroutines, and release at
 * process exit.
 */
#include "framework/script/ScriptInvocation.h"
#include "framework/script/ScriptInvocationArg.h"
#include "framework/script/ScriptInvocationTarget.h"
#include "framework/script/ScriptInvocationTargetArg.h"
#include "framework/script/ScriptNamedInvocation.h"
#include "framework/script/ScriptNamedInvocationArg.h"
#include "framework/script/ScriptNamedInvocationTarget.h"
#include "framework/script/ScriptNamedInvocationTargetArg.h"

#include "foundation/Vector.h"
#include "framework/script/ScriptHandler.h"
#include "tests/framework/InvocationTestSupport.h"

#include <gtest/gtest.h>
#include <luabind/function.hpp>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using invocationtest::Calls;
using invocationtest::Matches;
using invocationtest::Probe;
using invocationtest::Value;
using wf::ScriptValue;

using Make = std::function<ph::Pointer<ph::RefCounter>()>;

// Invokes a no-argument or a Probe* invocation, whichever it is.
void InvokeAny(ph::RefCounter* invocation, Probe* argument)
{
    // The no-argument interface is tried first and the Probe* interface second; any other
    // invocation ends the current test with a failure.
    if (auto* plain = dynamic_cast<wf::Invocation*>(invocation))
        plain->Invoke();
    else if (auto* withProbe = dynamic_cast<wf::InvocationArg<Probe*>*>(invocation))
        withProbe->Invoke(argument);
    else
        FAIL() << "not an invocation this test knows";
}


// Make builds each invocation inside the loop, so every case starts with a reference count of one
// and with Lua values of its own.
struct FormCase {
    const char* name;
    Make make;
    const char* expected; // the call log after one Invoke
};

class ScriptInvocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        invocationtest::RegisterOnce();
        invocationtest::ClearCalls();
    }
};

// Every form is checked against the call log of one Invoke; for a Probe* form the argument appears
// as "probe", and a self object appears as "target".
TEST_F(ScriptInvocation, EachFormCallsWhatItNames)
{
    using P = Probe*;
    const std::vector<FormCase> cases = {
        {"function value", [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("handlerFunction"))); },
         "function(nil,nil);"},
        {"function value with self",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTarget(Value("handlerFunction"), Value("target"))); },
         "function(target,nil);"},
        {"global name", [] { return ph::AdoptReference(new wf::ScriptNamedInvocation("GlobalHandler")); },
         "global(nil);"},
        {"method name with object",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("OnEvent", Value("target"))); },
         "method(target,nil);"},
        {"function value, argument",
         [] { return ph::AdoptReference(new wf::ScriptInvocationArg<P>(Value("handlerFunction"))); },
         "function(probe,nil);"},
        {"function value with self, argument",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTargetArg<P>(Value("handlerFunction"), Value("target"))); },
         "function(target,probe);"},
        {"global name, argument",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationArg<P>("GlobalHandler")); }, "global(probe);"},
        {"method name with object, argument",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTargetArg<P>("OnEvent", Value("target"))); },
         "method(target,probe);"},
        {"a closure",
         [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("function() Note('closure') end"))); },
         "closure;"},
        {"the global is looked up at each call",
         [] {
             // The global is defined before the invocation is built and replaced after it; the
             // expected "replaced;" shows the name is looked up at Invoke, not at construction.
             test::RunLua("function LateHandler() Note('late') end");
             auto invocation = ph::AdoptReference(new wf::ScriptNamedInvocation("LateHandler"));
             test::RunLua("function LateHandler() Note('replaced') end");
             return invocation;
         },
         "replaced;"},
        {"a method found through the metatable",
         [] {
             // The derived table has no OnEvent field of its own, so the expected
             // "inherited(derived);" requires a lookup that follows the __index metatable.
             test::RunLua("Base = {} Base.__index = Base\n"
                          "function Base:OnEvent(a) Note('inherited(' .. Describe(self) .. ')') end\n"
                          "derived = setmetatable({name = 'derived'}, Base)");
             return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("OnEvent", Value("derived")));
         },
         "inherited(derived);"},
    };
    // The probe is passed to every case; forms without an argument ignore it.
    ph::Pointer<Probe> probe = wf::AdoptReference(new Probe("probe"));
    for (const FormCase& c : cases) {
        invocationtest::ClearCalls();
        ph::Pointer<ph::RefCounter> invocation = c.make();
        ASSERT_TRUE(invocation) << c.name;
        // Recording the stack top before Invoke and comparing it afterwards shows that the call
        // pops everything it pushes.
        const int top = lua_gettop(test::State());
        InvokeAny(invocation.Get(), probe.Get());
        EXPECT_EQ(Calls(), c.expected) << c.name;
        EXPECT_EQ(lua_gettop(test::State()), top) << c.name;
        EXPECT_EQ(probe->GetRefCount(), 1) << c.name << ": Lua takes no reference to the argument";
        // Invoking keeps no extra reference on the invocation itself; Make's pointer still holds
        // the only one.
        EXPECT_EQ(invocation->GetRefCount(), 1) << c.name;
    }
}

// Arguments of several C++ types go through luabind's conversion: a SpecialProbe, a null Probe*
// that reaches Lua as nil, a Vector<float> and a float. The single log check expects them in this
// order.
TEST_F(ScriptInvocation, ArgumentsReachLuaThroughTheBindingLayer)
{
    ph::Pointer<wf::InvocationArg<Probe*>> probeHandler =
        wf::AdoptReference<wf::InvocationArg<Probe*>>(new wf::ScriptNamedInvocationArg<Probe*>("GlobalHandler"));
    ph::Pointer<Probe> special = wf::AdoptReference<Probe>(new invocationtest::SpecialProbe());
    probeHandler->Invoke(special.Get());
    probeHandler->Invoke(nullptr);

    // Built with plain new, it starts with one reference, and the Release two lines down drops
    // that reference.
    auto* pointHandler = new wf::ScriptNamedInvocationTargetArg<ph::Vector<float>>("OnEvent", Value("target"));
    pointHandler->Invoke(ph::Vector<float>(3, -4.5f));
    pointHandler->Release();

    auto* numberHandler = new wf::ScriptInvocationArg<float>(Value("handlerFunction"));
    numberHandler->Invoke(2.5f);
    numberHandler->Release();

    EXPECT_EQ(Calls(), "global(special!);global(nil);method(target,P(3,-4.5));function(2.5,nil);");
}

// With a nil or false function, or a nil or false self or object, these forms make no call and log
// nothing. A nil function in the argument form is not guarded; it is a failure case below.
TEST_F(ScriptInvocation, GuardsAreSilent)
{
    using P = Probe*;
    const std::vector<FormCase> cases = {
        {"nil function", [] { return ph::AdoptReference(new wf::ScriptInvocation(ScriptValue())); }, ""},
        {"false function", [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("false"))); }, ""},
        {"nil self",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTarget(Value("handlerFunction"), Value("nil"))); }, ""},
        {"nil function with self",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTarget(Value("nil"), Value("target"))); }, ""},
        {"nil object", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("OnEvent", Value("nil"))); }, ""},
        {"nil self, argument",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTargetArg<P>(Value("handlerFunction"), Value("nil"))); },
         ""},
        {"false object, argument",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTargetArg<P>("OnEvent", Value("false"))); }, ""},
    };
    for (const FormCase& c : cases) {
        test::LogCapture log;
        ph::Pointer<ph::RefCounter> invocation = c.make();
        InvokeAny(invocation.Get(), nullptr);
        EXPECT_EQ(Calls(), "") << c.name;
        EXPECT_TRUE(log.lines().empty()) << c.name;
    }
}

// One invocation that fails and the log lines expected from one Invoke; the second Invoke is only
// checked for the same count.
struct FailureCase {
    const char* name;
    Make make;
    std::vector<std::string> lines; // a line ending in "*" matches by prefix
};

// A raising or uncallable handler is caught, logged and reported to no one. Global-name forms log
// one extra "script call function ... runtime error" line; the value and method forms log only the
// Lua message.
TEST_F(ScriptInvocation, FailuresAreLoggedAndTheCallerGoesOn)
{
    using P = Probe*;
    using U = invocationtest::UnboundProbe*;
    // A number global, so that "a value that is no function" has something to find.
    test::RunLua("notCallable = 5");
    const std::vector<FailureCase> cases = {
        {"function raises", [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("RaisingHandler"))); },
         {"[string *"}},
        {"function with self raises",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTarget(Value("RaisingHandler"), Value("target"))); },
         {"[string *"}},
        {"global raises", [] { return ph::AdoptReference(new wf::ScriptNamedInvocation("RaisingHandler")); },
         {"[string *", "script call function RaisingHandler runtime error"}},
        {"method raises", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("Raise", Value("target"))); },
         {"[string *"}},
        {"function raises, argument",
         [] { return ph::AdoptReference(new wf::ScriptInvocationArg<P>(Value("RaisingHandler"))); }, {"[string *"}},
        {"function with self raises, argument",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTargetArg<P>(Value("RaisingHandler"), Value("target"))); },
         {"[string *"}},
        {"global raises, argument", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationArg<P>("RaisingHandler")); },
         {"[string *", "script call function RaisingHandler runtime error"}},
        {"method raises, argument",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTargetArg<P>("Raise", Value("target"))); },
         {"[string *"}},
        {"nil function with an argument is called",
         [] { return ph::AdoptReference(new wf::ScriptInvocationArg<P>(ScriptValue())); }, {"attempt to call a nil value"}},
        {"a value that is no function", [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("notCallable"))); },
         {"attempt to call a number value"}},
        {"missing global", [] { return ph::AdoptReference(new wf::ScriptNamedInvocation("NoSuchHandler")); },
         {"attempt to call a nil value", "script call function NoSuchHandler runtime error"}},
        {"missing global, argument", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationArg<P>("NoSuchHandler")); },
         {"attempt to call a nil value", "script call function NoSuchHandler runtime error"}},
        {"missing method",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("Missing", Value("target"))); },
         {"attempt to call method 'Missing' (a nil value)"}},
        {"missing method, argument",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTargetArg<P>("Missing", Value("target"))); },
         {"attempt to call method 'Missing' (a nil value)"}},
        {"object that cannot be indexed",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("OnEvent", Value("5"))); },
         {"attempt to index a number value"}},
        {"lookup that raises",
         [] {
             // The object's __index raises, so the failure happens while the method is looked up,
             // before any call is made.
             return ph::AdoptReference(new wf::ScriptNamedInvocationTarget(
                 "OnEvent", Value("setmetatable({}, {__index = function() error('no lookups') end})")));
         },
         {"[string *"}},
    };
    ph::Pointer<Probe> probe = wf::AdoptReference(new Probe("probe"));
    for (const FailureCase& c : cases) {
        ph::Pointer<ph::RefCounter> invocation = c.make();
        // The stack top is recorded before the first Invoke and must be the same after both Invoke
        // calls.
        const int top = lua_gettop(test::State());
        {
            // The first capture gets its own scope, so the second one only counts lines from the
            // repeated Invoke.
            test::LogCapture log;
            InvokeAny(invocation.Get(), probe.Get());
            EXPECT_EQ(lua_gettop(test::State()), top) << c.name;
            ASSERT_EQ(log.lines().size(), c.lines.size()) << c.name;
            for (size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_TRUE(Matches(log.lines()[i], c.lines[i])) << c.name << ": " << log.lines()[i];
        }
        // The same invocation fails again the same way: nothing was left
        // half done.
        test::LogCapture again;
        // The invocation is called again to show that the first failure left nothing half done.
        InvokeAny(invocation.Get(), probe.Get());
        EXPECT_EQ(again.lines().size(), c.lines.size()) << c.name;
        EXPECT_EQ(lua_gettop(test::State()), top) << c.name;
    }

    // An argument Lua cannot receive: the call is not made.
    test::LogCapture log;
    // UnboundProbe is a type luabind has no class for, so converting the argument fails before any
    // Lua call. The value form logs one two-line message, the named form logs two lines, and Calls
    // stays empty.
    invocationtest::UnboundProbe unbound;
    auto* byValue = new wf::ScriptInvocationArg<U>(Value("handlerFunction"));
    byValue->Invoke(&unbound);
    byValue->Release();
    auto* byName = new wf::ScriptNamedInvocationArg<U>("GlobalHandler");
    byName->Invoke(&unbound);
    byName->Release();
    // Three lines: one from byValue, two from byName.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "script invocation cast failed error:\nTrying to use unregistered class");
    EXPECT_EQ(log.lines()[1], "Trying to use unregistered class");
    EXPECT_EQ(log.lines()[2], "script call function GlobalHandler cast failed error");
    EXPECT_EQ(Calls(), "");

    // Handlers after a failing one still run.
    wf::ScriptNamedInvocation failing("RaisingHandler");
    // The failing handler runs first; the log shows only the working one, so RaisingHandler
    // records nothing before it raises and its error does not stop the next handler.
    wf::ScriptNamedInvocation working("GlobalHandler");
    failing.Invoke();
    working.Invoke();
    EXPECT_EQ(Calls(), "global(nil);");
}

// All eight forms report a null C++ target through the base interfaces.
TEST_F(ScriptInvocation, ScriptInvocationsHaveNoTarget)
{
    const std::vector<ph::Pointer<ph::RefCounter>> all = {
        ph::AdoptReference(new wf::ScriptInvocation(Value("handlerFunction"))),
        ph::AdoptReference(new wf::ScriptInvocationTarget(Value("handlerFunction"), Value("target"))),
        ph::AdoptReference(new wf::ScriptNamedInvocation("GlobalHandler")),
        ph::AdoptReference(new wf::ScriptNamedInvocationTarget("OnEvent", Value("target"))),
    };
    for (const auto& invocation : all)
        EXPECT_EQ(dynamic_cast<wf::Invocation&>(*invocation).GetTarget(), nullptr);
    const std::vector<ph::Pointer<ph::RefCounter>> withArgument = {
        ph::AdoptReference(new wf::ScriptInvocationArg<float>(Value("handlerFunction"))),
        ph::AdoptReference(new wf::ScriptInvocationTargetArg<float>(Value("handlerFunction"), Value("target"))),
        ph::AdoptReference(new wf::ScriptNamedInvocationArg<float>("GlobalHandler")),
        ph::AdoptReference(new wf::ScriptNamedInvocationTargetArg<float>("OnEvent", Value("target"))),
    };
    for (const auto& invocation : withArgument)
        EXPECT_EQ(dynamic_cast<wf::InvocationArg<float>&>(*invocation).GetTarget(), nullptr);
}

// ---- Lifetime ----

ph::Pointer<ph::RefCounter> heldInvocation;
// Bound into Lua at 1011, so a running script can drop the last C++ reference to the invocation
// that is calling it.
void DropHeldInvocation() { heldInvocation.Reset(); }

// Tracked values are reachable only from the invocation. The finaliser count stays zero after a
// collection while the invocation lives, and becomes nonzero once it is released and collected. NE
// is used because forms with both a function and an object can finalise two values.
TEST_F(ScriptInvocation, HeldValuesLiveExactlyAsLongAsTheInvocation)
{
    // Each value only the invocation holds carries a finaliser that counts.
    ASSERT_TRUE(test::RunLua("finalised = 0\n"
                             "function Tracked(t) return setmetatable(t or {}, {__gc = function() finalised = finalised + 1 end}) end\n"
                             "function TrackedFunction()\n"
                             "  local tracked = Tracked()\n"
                             "  return function(self) Note('tracked ' .. tostring(tracked ~= nil)) end\n"
                             "end\n"
                             "function TrackedObject()\n"
                             "  local object = Tracked({name = 'tracked'})\n"
                             "  function object:OnEvent(a) Note('held ' .. self.name) end\n"
                             "  return object\n"
                             "end"));
    using P = Probe*;
    const std::vector<FormCase> cases = {
        {"function value", [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("TrackedFunction()"))); },
         "tracked true;"},
        {"function and self",
         [] { return ph::AdoptReference(new wf::ScriptInvocationTarget(Value("TrackedFunction()"), Value("TrackedObject()"))); },
         "tracked true;"},
        {"method object", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("OnEvent", Value("TrackedObject()"))); },
         "held tracked;"},
        {"function value, argument",
         [] { return ph::AdoptReference(new wf::ScriptInvocationArg<P>(Value("TrackedFunction()"))); }, "tracked true;"},
        {"function and self, argument",
         [] {
             return ph::AdoptReference(new wf::ScriptInvocationTargetArg<P>(Value("TrackedFunction()"), Value("TrackedObject()")));
         },
         "tracked true;"},
        {"method object, argument",
         [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTargetArg<P>("OnEvent", Value("TrackedObject()"))); },
         "held tracked;"},
    };
    for (const FormCase& c : cases) {
        invocationtest::ClearCalls();
        // The counter is reset for each case so the checks that follow only see this case's
        // values.
        ASSERT_TRUE(test::RunLua("finalised = 0"));
        ph::Pointer<ph::RefCounter> invocation = c.make();
        // A collection here would run the finaliser of any tracked value the invocation failed to
        // keep.
        invocationtest::Collect();
        EXPECT_EQ(test::GlobalText("finalised"), "0") << c.name << ": held while the invocation lives";
        // Probe* forms get a null argument, which none of the tracked handlers reads.
        InvokeAny(invocation.Get(), nullptr);
        EXPECT_EQ(Calls(), c.expected) << c.name;
        invocation.Reset();
        invocationtest::Collect();
        EXPECT_NE(test::GlobalText("finalised"), "0") << c.name << ": released with the invocation";
    }
}

// A copy holds its own reference, and a move passes the reference on and leaves the source nil;
// the table is finalised only after the last holder lets go.
TEST_F(ScriptInvocation, ScriptValueCopiesHoldTheirOwnReference)
{
    ASSERT_TRUE(test::RunLua("finalised = 0"));
    ScriptValue copy;
    {
        ScriptValue original = Value("setmetatable({}, {__gc = function() finalised = finalised + 1 end})");
        EXPECT_TRUE(original.IsTruthy());
        copy = original;
        ScriptValue moved(std::move(original));
        // After the move, original is nil; moved now holds the reference.
        EXPECT_TRUE(original.IsNil());
        EXPECT_TRUE(moved.IsTruthy());
    }
    invocationtest::Collect();
    // Original and moved are gone, but copy still keeps the table alive.
    EXPECT_EQ(test::GlobalText("finalised"), "0");
    copy = ScriptValue();
    invocationtest::Collect();
    EXPECT_EQ(test::GlobalText("finalised"), "1");

    EXPECT_TRUE(Value("nil").IsNil());
    // false is not nil, yet it is not truthy either; only nil and false fail IsTruthy.
    EXPECT_FALSE(Value("false").IsNil());
    EXPECT_FALSE(Value("false").IsTruthy());
    EXPECT_TRUE(Value("0").IsTruthy()) << "0 is true in Lua";
}

// DropAndFail releases the only C++ reference to the running invocation, then notes and raises.
// The call must log its error after its owner has let go, and each form is checked for the note,
// the emptied pointer and a logged line.
TEST_F(ScriptInvocation, ScriptMayReleaseTheInvocationItRuns)
{
    // Registered once per process from the first run of this test.
    static const bool registered = [] {
        luabind::module(test::State())[luabind::def("DropHeldInvocation", &DropHeldInvocation)];
        return true;
    }();
    (void)registered;
    ASSERT_TRUE(test::RunLua("function DropAndFail() DropHeldInvocation() Note('dropped') error('after drop') end\n"
                             "dropper = {}\n"
                             "function dropper:Go() DropAndFail() end"));
    const std::vector<FormCase> cases = {
        {"global", [] { return ph::AdoptReference(new wf::ScriptNamedInvocation("DropAndFail")); }, "dropped;"},
        {"global, argument", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationArg<float>("DropAndFail")); },
         "dropped;"},
        {"function", [] { return ph::AdoptReference(new wf::ScriptInvocation(Value("DropAndFail"))); }, "dropped;"},
        {"method", [] { return ph::AdoptReference(new wf::ScriptNamedInvocationTarget("Go", Value("dropper"))); },
         "dropped;"},
    };
    for (const FormCase& c : cases) {
        invocationtest::ClearCalls();
        test::LogCapture log;
        heldInvocation = c.make();
        // The call goes through raw, because heldInvocation is emptied while the call is running.
        ph::RefCounter* raw = heldInvocation.Get();
        if (auto* plain = dynamic_cast<wf::Invocation*>(raw))
            plain->Invoke();
        else
            dynamic_cast<wf::InvocationArg<float>*>(raw)->Invoke(1.0f);
        EXPECT_FALSE(heldInvocation) << c.name;
        EXPECT_EQ(Calls(), c.expected) << c.name;
        EXPECT_FALSE(log.lines().empty()) << c.name;
    }
}

// The handler value is taken on the coroutine's own Lua thread; the test expects the invocation to
// still call it after the coroutine has finished and a collection has run.
TEST_F(ScriptInvocation, ValueHandedOverInsideACoroutineOutlivesIt)
{
    // The binding below is a captureless lambda converted with unary +, so it can only reach a
    // static.
    static ph::Pointer<wf::Invocation> fromCoroutine;
    static const bool registered = [] {
        luabind::module(test::State())[luabind::def(
            "KeepFromCoroutine", +[](const luabind::object& handler) {
                fromCoroutine = wf::MakeScriptInvocation(handler);
            })];
        return true;
    }();
    (void)registered;
    // The handler arrives on the coroutine's own Lua thread.
    ASSERT_TRUE(test::RunLua("local co = coroutine.create(function()\n"
                             "  KeepFromCoroutine(function() Note('from coroutine') end)\n"
                             "end)\n"
                             "assert(coroutine.resume(co))"));
    // Collecting first gives the finished coroutine a chance to be freed before the stored handler
    // is used.
    invocationtest::Collect();
    ASSERT_TRUE(fromCoroutine);
    fromCoroutine->Invoke();
    fromCoroutine.Reset();
    EXPECT_EQ(Calls(), "from coroutine;");
}

// The threadsafe style runs the death test in a fresh execution of the program. Inside, a static
// Owner built after the engine invokes its handler again from its destructor at std::exit. Exit
// code 3 reports a wrong call log, so exiting with 0 shows the invocation was still usable then.
TEST(ScriptInvocationDeathTest, InvocationsOwnedPastTheEngineAreReleasedBeforeTheStateCloses)
{
    // As in the program: the engine is built first; an owner built later
    // (here a static) releases its invocations before the state closes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    invocationtest::RegisterOnce();
    EXPECT_EXIT(
        {
            struct Owner {
                ph::Pointer<wf::Invocation> action;
                ~Owner()
                {
                    action->Invoke();
                    action.Reset();
                    // callLog is the Lua global the notes go to: one entry from the Invoke before
                    // exit and one from the destructor.
                    if (test::GlobalText("callLog") != "function(nil,nil);function(nil,nil);")
                        std::_Exit(3);
                }
            };
            static Owner owner;
            owner.action = wf::AdoptReference<wf::Invocation>(new wf::ScriptInvocation(Value("handlerFunction")));
            invocationtest::ClearCalls();
            owner.action->Invoke();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

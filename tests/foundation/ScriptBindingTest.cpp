/*
 * Tests how reference-counted C++ objects cross into Lua through luabind, held by ph::Pointer. It
 * checks who owns the first reference when an object is made in Lua, adopted by C++, returned by a
 * factory or lent as a raw pointer. It also checks that a value outliving its object is a script
 * error, that Lua subclasses override virtual methods with C++ defaults, and how errors,
 * exceptions, misused constructors and colours cross. Bindings are registered once into the shared
 * test state; the fixture collects garbage and snapshots the live counters before each test so
 * that test can check its objects were freed.
 */
#include "foundation/ScriptBinding.h"
#include "foundation/LuaStackGuard.h"

#include "tests/foundation/ScriptTestUtil.h"

#include <gtest/gtest.h>
#include <luabind/adopt_policy.hpp>
#include <luabind/function.hpp>
#include <luabind/object.hpp>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using test::GlobalText;
using test::RunLua;
using test::State;

// Number of Probe objects alive; tests compare it with the fixture's snapshot to see that every
// probe they made is gone.
int liveProbes = 0;

class Probe : public ph::RefCounter {
public:
    Probe() : Probe("probe") {}
    explicit Probe(const std::string& name) : name_(name) { ++liveProbes; }
    ~Probe() override { --liveProbes; }
    std::string GetName() const { return name_; }
    // Gives scripts the current reference count, so they can report who holds references.
    int References() const { return GetRefCount(); }

private:
    std::string name_;
};

// References held on the C++ side; tests Reset them to drop that side's share.
ph::Pointer<Probe> keptProbe;
ph::Pointer<Probe> adoptedProbe;
ph::Pointer<Probe> lentProbe;

// Assigning a raw pointer to a Pointer adds a reference of C++'s own, while the script's value
// keeps its own, so the count is 2.
void KeepProbe(Probe* probe) { keptProbe = probe; }
// Bound with adopt(_1), so the call hands C++ one reference, which AdoptReference takes over
// without adding another. The count is 2 while the Lua value lives, and 1 for a temporary once it
// is collected.
void TakeProbe(Probe* probe) { adoptedProbe = wf::AdoptReference(probe); }
// new starts the count at 1 and AdoptReference takes that reference over, so the returned Pointer
// carries the only reference into Lua, which then reports 1.
ph::Pointer<Probe> MakeProbe(const std::string& name) { return wf::AdoptReference(new Probe(name)); }
// Returning a raw pointer gives the Lua value no reference; the object lives only as long as
// lentProbe keeps it.
Probe* LendProbe() { return lentProbe.Get(); }
// Changes what LendProbe returns; the Pointer adds a reference to the new object and drops its
// reference to the old one.
void LendFromNowOn(Probe* probe) { lentProbe = probe; }

// Number of Greeter objects alive, Lua subclasses included.
int liveGreeters = 0;

class Greeter : public ph::RefCounter {
public:
    explicit Greeter(const std::string& name) : name_(name) { ++liveGreeters; }
    ~Greeter() override { --liveGreeters; }
    virtual std::string Greet(const std::string& whom) { return "hello " + whom; }
    virtual int Count() { return 1; }
    std::string GetName() const { return name_; }

private:
    std::string name_;
};

// The class luabind builds for Lua subclasses of Greeter. Each override calls the Lua method of
// the same name. The static default_ functions call Greeter's own version; that version runs when
// a subclass does not define the method, or when the subclass calls Greeter.Greet(self, ...)
// itself.
struct GreeterWrapper : Greeter, luabind::wrap_base {
    explicit GreeterWrapper(const std::string& name) : Greeter(name) {}
    std::string Greet(const std::string& whom) override { return call<std::string>("Greet", whom); }
    int Count() override { return call<int>("Count"); }
    static std::string default_Greet(Greeter* self, const std::string& whom) { return self->Greeter::Greet(whom); }
    static int default_Count(Greeter* self) { return self->Greeter::Count(); }
};

ph::Pointer<Greeter> adoptedGreeter;
void AdoptGreeter(Greeter* greeter) { adoptedGreeter = wf::AdoptReference(greeter); }
// Reports the count as C++ sees it, for a value passed in from Lua.
int ReferencesOf(Greeter* greeter) { return greeter->GetRefCount(); }

// Holds a Color32 so the tests can see how unsigned 32-bit values pass to and from Lua, through
// the methods and through the color property.
class ColorBox {
public:
    void SetColor(wf::Color32 color) { color_ = color; }
    wf::Color32 GetColor() const { return color_; }

private:
    wf::Color32 color_ = 0;
};

// Raw pointer to the last box passed from Lua, taking no ownership; the box belongs to its Lua
// value.
ColorBox* lastBox = nullptr;
void NoteBox(ColorBox* box) { lastBox = box; }

void Throwing() { throw std::runtime_error("thrown in C++"); }

void RegisterOnce()
{
    // The static makes the registration run only on the first call, although SetUp calls this
    // before every test. Probe and Greeter are held through ph::Pointer, so a Lua value that owns
    // one of them holds a reference.
    static const bool registered = [] {
        using namespace luabind;
        module(State())[
            class_<Probe, ph::Pointer<Probe>>("BindingProbe")
                .def(constructor<>())
                .def(constructor<const std::string&>())
                .def("GetName", &Probe::GetName)
                .def("References", &Probe::References),
            def("KeepProbe", &KeepProbe),
            def("TakeProbe", &TakeProbe, adopt(_1)),
            def("MakeProbe", &MakeProbe),
            def("LendProbe", &LendProbe),
            def("LendFromNowOn", &LendFromNowOn),
            class_<Greeter, GreeterWrapper, ph::Pointer<Greeter>>("Greeter")
                .def(constructor<const std::string&>())
                .def("Greet", &Greeter::Greet, &GreeterWrapper::default_Greet)
                .def("Count", &Greeter::Count, &GreeterWrapper::default_Count)
                .def("GetName", &Greeter::GetName),
            def("AdoptGreeter", &AdoptGreeter, adopt(_1)),
            def("ReferencesOf", &ReferencesOf),
            class_<ColorBox>("ColorBox")
                .def(constructor<>())
                .def("SetColor", &ColorBox::SetColor)
                .def("GetColor", &ColorBox::GetColor)
                .property("color", &ColorBox::GetColor, &ColorBox::SetColor),
            def("NoteBox", &NoteBox),
            def("Throwing", &Throwing)
        ];
        return true;
    }();
    (void)registered;
}

class ScriptBinding : public ::testing::Test {
protected:
    // Collecting first lets finalisers left over from earlier tests run, so the snapshot counts
    // only objects that survive them.
    void SetUp() override
    {
        RegisterOnce();
        Collect();
        probesBefore_ = liveProbes;
        greetersBefore_ = liveGreeters;
    }
    // A full collection finalises unreachable Lua values, which releases the references they hold.
    static void Collect() { lua_gc(State(), LUA_GCCOLLECT, 0); }

    int probesBefore_ = 0;
    int greetersBefore_ = 0;
};

TEST_F(ScriptBinding, ObjectConstructedInLuaHoldsTheFirstReference)
{
    ASSERT_TRUE(RunLua("local p = BindingProbe('made in Lua')\n"
                       "constructedRefs = p:References()\n"
                       "constructedName = p:GetName()"));
    // The holder of the Lua value owns the only reference.
    EXPECT_EQ(GlobalText("constructedRefs"), "1");
    EXPECT_EQ(GlobalText("constructedName"), "made in Lua");
    Collect();
    EXPECT_EQ(liveProbes, probesBefore_) << "collected with its Lua value";
}

TEST_F(ScriptBinding, CppTakesItsOwnReferenceFromARawPointer)
{
    ASSERT_TRUE(RunLua("local p = BindingProbe() KeepProbe(p) keptRefs = p:References()"));
    // The script's value and KeepProbe's Pointer each hold one reference; after the value is
    // collected, only C++'s remains.
    EXPECT_EQ(GlobalText("keptRefs"), "2");
    Collect();
    ASSERT_TRUE(keptProbe);
    EXPECT_EQ(keptProbe->GetRefCount(), 1);
    keptProbe.Reset();
    EXPECT_EQ(liveProbes, probesBefore_);
}

TEST_F(ScriptBinding, AdoptHandsCppAReferenceAndLuaKeepsUsingIt)
{
    // Without the release_ownership overload luabind throws "smart pointer
    // does not allow ownership transfer" here.
    test::LogCapture log;
    ASSERT_TRUE(RunLua("adoptedByCpp = BindingProbe('adopted') TakeProbe(adoptedByCpp)"));
    EXPECT_TRUE(log.lines().empty());
    ASSERT_TRUE(adoptedProbe);
    // The adopted reference plus the one still held by adoptedByCpp.
    EXPECT_EQ(adoptedProbe->GetRefCount(), 2);

    // Dropping C++'s share first shows that the Lua value alone still keeps the object usable.
    adoptedProbe.Reset();
    ASSERT_TRUE(RunLua("adoptedName = adoptedByCpp:GetName() adoptedByCpp = nil"));
    EXPECT_EQ(GlobalText("adoptedName"), "adopted");
    Collect();
    EXPECT_EQ(liveProbes, probesBefore_);

    // A temporary: C++ ends up the only owner.
    ASSERT_TRUE(RunLua("TakeProbe(BindingProbe('temporary'))"));
    Collect();
    ASSERT_TRUE(adoptedProbe);
    EXPECT_EQ(adoptedProbe->GetRefCount(), 1);
    adoptedProbe.Reset();
    EXPECT_EQ(liveProbes, probesBefore_);
}

TEST_F(ScriptBinding, FactoryGivesItsFirstReferenceToTheScript)
{
    ASSERT_TRUE(RunLua("local p = MakeProbe('factory') factoryRefs = p:References()"));
    EXPECT_EQ(GlobalText("factoryRefs"), "1");
    Collect();
    EXPECT_EQ(liveProbes, probesBefore_);
}

TEST_F(ScriptBinding, RawPointerGivesLuaNoReference)
{
    // lentProbe holds the only reference, and the script reports 1 while it holds the value.
    lentProbe = wf::AdoptReference(new Probe("lent"));
    ASSERT_TRUE(RunLua("local p = LendProbe() lentRefs = p:References() lentName = p:GetName()"));
    EXPECT_EQ(GlobalText("lentRefs"), "1");
    EXPECT_EQ(GlobalText("lentName"), "lent");
    Collect();
    EXPECT_EQ(lentProbe->GetRefCount(), 1);
    lentProbe.Reset();
    EXPECT_EQ(liveProbes, probesBefore_);
}

// A script may keep a value without a reference past its object's life:
// using it then is a script error, never a read of freed memory, whether the
// object dies in C++ or in the collection of its owning Lua value.
TEST_F(ScriptBinding, ARawValueKeptAfterItsObjectDiedIsRefusedAsAnArgument)
{
    lentProbe = wf::AdoptReference(new Probe("lent"));
    ASSERT_TRUE(RunLua("KEPT_LENT = LendProbe()"));
    lentProbe.Reset();
    ASSERT_EQ(liveProbes, probesBefore_);
    // Each use must fail inside pcall, whether the value is an argument of a bound function or the
    // self of a method.
    for (const char* use : {"KeepProbe(KEPT_LENT)", "TakeProbe(KEPT_LENT)",
                            "BindingProbe.GetName(KEPT_LENT)", "KEPT_LENT:References()"}) {
        SCOPED_TRACE(use);
        EXPECT_TRUE(RunLua(std::string("used = pcall(function() ") + use + " end)"));
        EXPECT_EQ(GlobalText("used"), "false");
    }
    // Neither KeepProbe nor TakeProbe received the dead object.
    EXPECT_FALSE(keptProbe);
    EXPECT_FALSE(adoptedProbe);
    ASSERT_TRUE(RunLua("KEPT_LENT = nil"));
    Collect();
}

TEST_F(ScriptBinding, ARawValueKeptAfterItsObjectDiedIsAScriptError)
{
    struct DeathCase {
        const char* name;
        const char* keep;            // Lua: keeps values of the lent probe
        std::function<void()> kill; // ends the probe's life
    };
    // In the second case the object is made in Lua and also referenced by lentProbe, so it dies
    // only when C++ lets go and the owner value is collected.
    const std::vector<DeathCase> cases = {
        {"released by C++", "kept = LendProbe() again = LendProbe()", [] { lentProbe.Reset(); }},
        {"collected from its owning value",
         "owner = BindingProbe('owned') LendFromNowOn(owner) kept = LendProbe() again = kept",
         [] {
             lentProbe.Reset();
             ASSERT_TRUE(RunLua("owner = nil"));
             Collect();
         }},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        lentProbe = wf::AdoptReference(new Probe("lent"));
        ASSERT_TRUE(RunLua(c.keep));
        // Before the object dies, the kept value still works.
        ASSERT_TRUE(RunLua("keptName = kept:GetName()"));
        c.kill();
        EXPECT_EQ(liveProbes, probesBefore_);
        test::LogCapture log;
        EXPECT_FALSE(RunLua("kept:GetName()"));
        EXPECT_FALSE(RunLua("again:References()"));
        std::string logged;
        for (const std::string& line : log.lines())
            logged += line + "\n";
        // The failures are logged as attempts to index the kept values.
        EXPECT_NE(logged.find("attempt to index"), std::string::npos) << logged;
        // A new object, possibly at the same address, is not reached through them.
        lentProbe = wf::AdoptReference(new Probe("next"));
        // The old value still fails after a new object is lent.
        EXPECT_FALSE(RunLua("kept:GetName()"));
        ASSERT_TRUE(RunLua("nextName = LendProbe():GetName()"));
        EXPECT_EQ(GlobalText("nextName"), "next");
        lentProbe.Reset();
        ASSERT_TRUE(RunLua("kept = nil again = nil"));
        Collect();
    }
}

// Values a script let go are collected while their object lives on; the
// values still kept, and those made afterwards, are detached when it dies.
TEST_F(ScriptBinding, ValuesCollectedBeforeTheirObjectDiesLeaveTheOthersDetached)
{
    struct Case {
        const char* name;
        const char* before; // Lua: values made, some dropped before a collection
        const char* after;  // Lua: values made after it
    };
    const std::vector<Case> cases = {
        {"the only value dropped", "local dropped = LendProbe()", "a = LendProbe()"},
        {"two of three dropped", "local x, y = LendProbe(), LendProbe() a = LendProbe()",
         "b = LendProbe()"},
        {"all of a pair dropped", "local x, y = LendProbe(), LendProbe()",
         "a = LendProbe() b = LendProbe()"},
        {"one kept, none after", "a = LendProbe() local x = LendProbe()", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a new lent probe, and the script below first clears any a and b
        // left by the previous case.
        lentProbe = wf::AdoptReference(new Probe("lent"));
        // The dropped values are really collected: nothing holds them.
        ASSERT_TRUE(RunLua(std::string("a, b = nil, nil ") + c.before +
                           " seen = setmetatable({}, {__mode = 'k'})"
                           " for i = 1, 2 do seen[LendProbe()] = true end"));
        // Values with finalisers leave weak keys one collection later.
        Collect();
        Collect();
        ASSERT_TRUE(RunLua("left = next(seen) == nil"));
        EXPECT_EQ(GlobalText("left"), "true");
        ASSERT_TRUE(RunLua(c.after));
        // b is nil in the cases that make none, so its name is skipped.
        ASSERT_TRUE(RunLua("names = a:GetName() .. (b and b:GetName() or '')"));
        lentProbe.Reset();
        EXPECT_EQ(liveProbes, probesBefore_);
        test::LogCapture log;
        EXPECT_FALSE(RunLua("a:GetName()"));
        // Without b, error('none') makes the run fail as well, so every case expects a failure
        // here.
        EXPECT_FALSE(RunLua("if b then b:GetName() else error('none') end"));
        ASSERT_TRUE(RunLua("a, b = nil, nil"));
        Collect();
    }
}

TEST_F(ScriptBinding, WrappedClassForwardsToLuaWithDefaults)
{
    test::LogCapture log;
    // LoudGreeter is a Lua subclass. Its constructor calls Greeter's, its Greet prefixes the
    // upper-cased result of the C++ default, and it leaves Count undefined. g is local, so after
    // AdoptGreeter only C++ keeps the object.
    ASSERT_TRUE(RunLua("class 'LoudGreeter' (Greeter)\n"
                       "function LoudGreeter:__init(prefix)\n"
                       "  Greeter.__init(self, 'loud')\n"
                       "  self.prefix = prefix\n"
                       "end\n"
                       "function LoudGreeter:Greet(whom)\n"
                       "  return self.prefix .. string.upper(Greeter.Greet(self, whom))\n"
                       "end\n"
                       "local g = LoudGreeter('>> ')\n"
                       "wrappedRefs = ReferencesOf(g)\n"
                       "wrappedCount = g:Count()\n"
                       "AdoptGreeter(g)"));
    EXPECT_EQ(GlobalText("wrappedRefs"), "1");
    EXPECT_EQ(GlobalText("wrappedCount"), "1") << "a method the script does not define runs the default";

    // Adopted, the object keeps its Lua self (and the script's fields) alive.
    Collect();
    ASSERT_TRUE(adoptedGreeter);
    EXPECT_EQ(adoptedGreeter->GetRefCount(), 1);
    // ">> " followed by "hello bob" upper-cased.
    EXPECT_EQ(adoptedGreeter->Greet("bob"), ">> HELLO BOB") << "overridden in Lua";
    EXPECT_EQ(adoptedGreeter->Count(), 1) << "default";
    EXPECT_EQ(adoptedGreeter->GetName(), "loud");
    EXPECT_TRUE(log.lines().empty());

    // Releasing the adopted reference and collecting frees the object together with its Lua self.
    adoptedGreeter.Reset();
    Collect();
    EXPECT_EQ(liveGreeters, greetersBefore_);

    // A plain C++ Greeter made from Lua runs the C++ versions.
    ASSERT_TRUE(RunLua("local g = Greeter('plain') plainGreeting = g:Greet('you')"));
    EXPECT_EQ(GlobalText("plainGreeting"), "hello you");
    Collect();
    EXPECT_EQ(liveGreeters, greetersBefore_);
}

TEST_F(ScriptBinding, WrappedLuaErrorReachesTheCppCaller)
{
    // Greet raises a Lua error and Count returns a string, so both fail when called from C++.
    ASSERT_TRUE(RunLua("class 'FailingGreeter' (Greeter)\n"
                       "function FailingGreeter:__init() Greeter.__init(self, 'failing') end\n"
                       "function FailingGreeter:Greet(whom) error('no greeting') end\n"
                       "function FailingGreeter:Count() return 'not a number' end\n"
                       "AdoptGreeter(FailingGreeter())"));
    ASSERT_TRUE(adoptedGreeter);
    test::LogCapture log;
    // The stack height before the calls, used to see what a failed call leaves behind.
    const int top = lua_gettop(State());
    {
        wf::LuaStackGuard guard(State());
        EXPECT_THROW(adoptedGreeter->Greet("x"), luabind::error);
        EXPECT_EQ(lua_gettop(State()), top + 1) << "the error value stays on the stack";
    }
    // When the guard goes out of scope, the stack is back at its height from before the guard was
    // built.
    EXPECT_EQ(lua_gettop(State()), top);
    EXPECT_EQ(log.lines().size(), 1u) << "the message handler logs the Lua message";
    {
        wf::LuaStackGuard guard(State());
        // The string that Count returns cannot convert to int.
        EXPECT_THROW(adoptedGreeter->Count(), luabind::cast_failed);
    }
    EXPECT_EQ(lua_gettop(State()), top);
    adoptedGreeter.Reset();
    Collect();
    EXPECT_EQ(liveGreeters, greetersBefore_);
}

TEST_F(ScriptBinding, ConstructorsCalledByHandOnAWrongValueAreScriptErrors)
{
    // Valid objects of each class, used to check that calling an __init on them changes nothing.
    ASSERT_TRUE(RunLua("KEPT = BindingProbe('kept') KEPT_BOX = ColorBox() KEPT_BOX:SetColor(7)\n"
                       "KEPT_GREETER = Greeter('kept')"));
    // Each call gives __init a value that is not a fresh instance of its class: nil, a number, a
    // string, a table, a class, an object of another class, or an object already constructed.
    for (const char* call : {
             "BindingProbe.__init(nil)", "BindingProbe.__init(1)", "BindingProbe.__init('x')",
             "BindingProbe.__init({})", "BindingProbe.__init(BindingProbe)",
             "BindingProbe.__init(ColorBox())", "BindingProbe.__init(KEPT, 'again')",
             "ColorBox.__init(nil)", "ColorBox.__init(KEPT_BOX)", "ColorBox.__init(BindingProbe())",
             "Greeter.__init(nil, 'x')", "Greeter.__init(KEPT, 'x')",
             "Greeter.__init(KEPT_GREETER, 'again')"}) {
        SCOPED_TRACE(call);
        EXPECT_TRUE(RunLua(std::string("constructed = pcall(function() ") + call + " end)"));
        EXPECT_EQ(GlobalText("constructed"), "false");
    }
    // The values called on are unchanged.
    ASSERT_TRUE(RunLua("keptText = KEPT:GetName() .. ' ' .. KEPT:References() .. ' ' ..\n"
                       "    KEPT_BOX:GetColor() .. ' ' .. KEPT_GREETER:GetName()\n"
                       "KEPT, KEPT_BOX, KEPT_GREETER = nil, nil, nil"));
    // Name, count, colour and name are as set before; the count is still 1 after the refused
    // calls.
    EXPECT_EQ(GlobalText("keptText"), "kept 1 7 kept");
    Collect();
    EXPECT_EQ(liveProbes, probesBefore_);
    EXPECT_EQ(liveGreeters, greetersBefore_);
}

TEST_F(ScriptBinding, ColoursCrossAsUnsigned32Bits)
{
    // 0xFF336699 is 4281558681, which does not fit an int32; -1 wraps to 4294967295; 0x80000000
    // goes in through the property.
    ASSERT_TRUE(RunLua("local box = ColorBox() NoteBox(box)\n"
                       "box:SetColor(0xFF336699) colorRead = box:GetColor()\n"
                       "box:SetColor(-1) colorAllOnes = box:GetColor()\n"
                       "box.color = 0x80000000 colorHigh = box.color\n"
                       "keptBox = box"));
    EXPECT_EQ(GlobalText("colorRead"), "4281558681");
    EXPECT_EQ(GlobalText("colorAllOnes"), "4294967295");
    EXPECT_EQ(GlobalText("colorHigh"), "2147483648");
    ASSERT_NE(lastBox, nullptr);
    // C++ sees the same bits the script wrote last.
    EXPECT_EQ(lastBox->GetColor(), 0x80000000u);
    // Clearing the global lets the box be collected; lastBox is not read after this.
    ASSERT_TRUE(RunLua("keptBox = nil"));
}

TEST_F(ScriptBinding, ExceptionsOfBoundFunctionsBecomeLuaErrors)
{
    test::LogCapture log;
    ASSERT_TRUE(RunLua("local ok, message = pcall(Throwing) thrownMessage = message"));
    // The bound function's exception is caught and becomes a Lua error whose message is the
    // exception type, then its what() text in quotes.
    EXPECT_EQ(GlobalText("thrownMessage"), "std::runtime_error: 'thrown in C++'");
    // When the script does not catch it, the error makes RunLua fail and is logged once.
    EXPECT_FALSE(RunLua("Throwing()"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(ScriptBindingDeathTest, StoredObjectsAreReleasedBeforeTheStateCloses)
{
    // The engine is built first, as the program entry does; an object that
    // stores a Lua value and is built later is destroyed before the state
    // closes, and can still use the state in its destructor.
    // A forked child would wait forever at exit for the log's worker threads,
    // which stay in the parent: start the child afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    wf::ScriptEngine::Instance();
    EXPECT_EXIT(
        {
            struct HandlerHolder {
                // A Lua value stored in C++, which still needs the state when it is destroyed.
                luabind::object handler;
                // Runs at exit. It exits with code 3 if the stored value is no longer valid or the
                // call does not return 5; _Exit skips the remaining exit handlers, so that code
                // reaches EXPECT_EXIT, which expects 0.
                ~HandlerHolder()
                {
                    if (!handler.is_valid() || luabind::call_function<int>(handler) != 5)
                        std::_Exit(3);
                }
            };
            static HandlerHolder holder;
            RunLua("function StoredHandler() return 5 end");
            holder.handler = luabind::globals(State())["StoredHandler"];
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

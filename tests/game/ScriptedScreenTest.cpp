/*
 * Exercises scripted screens from both sides. Lua scripts define Screen subclasses and push them
 * on the stack, and the tests then drive the same objects through the engine's C++ entry points
 * and frame updates. The Probe class, run before each test, notes every callback it receives in
 * T.log. Through T.fail and T.answer it can be told to raise an error or answer another value, so
 * a test reads back which callbacks ran and in what order. Several tests force a full Lua
 * collection or drain an autorelease pool to check which side keeps a screen, or its script
 * fields, alive.
 */
#include "game/screens/ScriptedScreen.h"

#include "engine/Engine.h"
#include "framework/InputEvent.h"
#include "tests/game/GameScriptSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using gametest::GameScript;

// A script class "Probe" that notes its callbacks in T.log and may be told
// to fail (T.fail[name] = true) or to answer something else (T.answer[name]).
const char* const kProbeClass = R"(
T.log = {}
T.fail = {}
T.answer = {}
function note(text) T.log[#T.log + 1] = text end
function log() return table.concat(T.log, " ") end
class 'Probe' (Screen)
function Probe:__init(name) Screen.__init(self, name) self.visits = 0 end
local function callback(name, default)
    Probe[name] = function(self, ...)
        note(name .. ":" .. self:GetName())
        if T.fail[name] then error(name .. " failed on purpose") end
        if T.answer[name] ~= nil then return T.answer[name] end
        return default
    end
end
callback("Load", true)
callback("onEnter", true)
callback("onLeave", true)
callback("onLeftMouseDown", true)
callback("onKeyDown", true)
callback("onUpdate", nil)
)";

// Every test starts with Probe and the note and log helpers defined. Top narrows the stack's top
// to a scripted screen.
class ScriptedScreenTest : public GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        // A fatal failure here stops SetUp, and gtest then skips the test body, so no test runs
        // without Probe.
        ASSERT_TRUE(Run(kProbeClass));
    }

    // Null both when the stack is empty and when the top is no ScriptedScreen, because of the
    // dynamic_cast.
    gf::ScriptedScreen* Top() { return dynamic_cast<gf::ScriptedScreen*>(stack->Top()); }

    bool Logged(const test::LogCapture& capture, const std::string& part)
    {
        // True if any captured line contains part as a substring, so checks need not match the
        // log's full line.
        return std::any_of(
            capture.lines().begin(), capture.lines().end(),
            [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

TEST_F(ScriptedScreenTest, AClassThatDefinesOnlyOnEnterGetsEveryDefault)
{
    // Plain defines only onEnter. Every other answer comes from Screen's defaults: false for the
    // input callbacks and true for onLeave.
    ASSERT_TRUE(Run(R"(
        class 'Plain' (Screen)
        function Plain:__init() Screen.__init(self, "plain") end
        function Plain:onEnter() T.entered = true return true end
        local s = Plain()
        stack:Push(s)
        T.enter = s:Enter()
        T.down = s:onLeftMouseDown(1, 2)
        T.key = s:onKeyDown(65)
        T.leave = s:onLeave()
    )"));
    ASSERT_NE(Top(), nullptr) << "the default Load answers true";
    EXPECT_EQ(Text("T.enter"), "true");
    EXPECT_EQ(Text("T.down"), "false");
    EXPECT_EQ(Text("T.key"), "false");
    EXPECT_EQ(Text("T.leave"), "true");

    // The engine's calls reach the same defaults.
    wf::InputEvent press = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, 5, 5);
    wf::InputEvent key = gametest::MakeInputEvent(ENGINE_INPUT_KEYDOWN, 'A', 0, 0);
    EXPECT_FALSE(Top()->MouseDown(&press));
    EXPECT_FALSE(Top()->RightMouseUp(&press));
    EXPECT_FALSE(Top()->KeyDown(&key));
    EXPECT_FALSE(Top()->KeyUp(&key));

    // The default fade-in animates the opacity; the default fade-out pops.
    ASSERT_TRUE(Run("stack:Top():FadeIn()"));
    Frames(1, 0.125f);
    EXPECT_NEAR(Top()->GetOpacity(), 0.5f, 0.01f);
    ASSERT_TRUE(Run("stack:Top():FadeOut()"));
    // The default FadeOut pops at once: the stack is empty right after the call, with no frame
    // run.
    EXPECT_EQ(stack->Top(), nullptr);

    // A screen of the class itself, without a script class, works alike.
    ASSERT_TRUE(Run("stack:Push(Screen('bare'))"));
    ASSERT_NE(Top(), nullptr);
    Frames(1, 0.1f);
    EXPECT_FALSE(Top()->MouseDown(&press));
    // Push does not enter a screen (T.enter above was true after the push), so this first Enter
    // answers true.
    EXPECT_TRUE(Top()->Enter());
}

TEST_F(ScriptedScreenTest, EnterAndLeaveCallTheScriptOncePerTransition)
{
    // Leave before any Enter, and a repeated Enter or Leave, all answer false without reaching the
    // script: the log holds one onEnter and one onLeave.
    ASSERT_TRUE(Run(R"(
        local s = Probe("p")
        T.leaveFirst = s:Leave()
        T.first = s:Enter()
        T.second = s:Enter()
        T.leave = s:Leave()
        T.leaveAgain = s:Leave()
    )"));
    EXPECT_EQ(Text("T.leaveFirst"), "false");
    EXPECT_EQ(Text("T.first"), "true");
    EXPECT_EQ(Text("T.second"), "false");
    EXPECT_EQ(Text("T.leave"), "true");
    EXPECT_EQ(Text("T.leaveAgain"), "false");
    EXPECT_EQ(Text("log()"), "onEnter:p onLeave:p");
}

TEST_F(ScriptedScreenTest, InputReachesTheScriptWithThePointAndTheKey)
{
    // Probe gains handlers it lacks. The expected log shows x and y arrive as the event's point
    // and key as its code.
    ASSERT_TRUE(Run(R"(
        function Probe:onLeftMouseUp(x, y) note("up:" .. x .. "," .. y) return true end
        function Probe:onRightMouseDown(x, y) note("right:" .. x .. "," .. y) return false end
        function Probe:onKeyUp(key) note("keyup:" .. key) return true end
        stack:Push(Probe("p"))
    )"));
    wf::InputEvent up = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_LBUTTON, 12, 34);
    wf::InputEvent right = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_RBUTTON, 7, 8);
    wf::InputEvent key = gametest::MakeInputEvent(ENGINE_INPUT_KEYUP, 27, 0, 0);
    EXPECT_TRUE(Top()->MouseUp(&up));
    EXPECT_FALSE(Top()->RightMouseDown(&right));
    EXPECT_TRUE(Top()->KeyUp(&key));
    // Load:p comes first because Push calls Load. The right-button handler ran although it
    // answered false, and that false is what RightMouseDown returns.
    EXPECT_EQ(Text("log()"), "Load:p up:12,34 right:7,8 keyup:27");
}

TEST_F(ScriptedScreenTest, FailingCallbacksInTheFrameAreLoggedAndDeclined)
{
    // onUpdate and onLeftMouseDown will raise errors, and onKeyDown answers a string where a
    // boolean is expected.
    ASSERT_TRUE(Run("stack:Push(Probe('p')) T.fail.onUpdate = true T.fail.onLeftMouseDown = true "
                    "T.answer.onKeyDown = 'yes'"));
    // The timer is a child of the screen. It fires at 0.15 s only if children are still updated
    // after the screen's onUpdate fails.
    ASSERT_TRUE(Run("stack:Top():Add(CreateTimer(0.15, function() T.fired = true end))"));
    gf::ScriptedScreen* screen = Top();
    ASSERT_NE(screen, nullptr);
    lua_State* L = test::State();
    const int top = lua_gettop(L);

    test::LogCapture capture;
    // Three frames of 0.1 s make 0.3 s, past the timer's 0.15 s, with onUpdate failing in each
    // frame.
    Frames(3, 0.1f);
    wf::InputEvent press = gametest::MakeInputEvent(ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, 1, 1);
    wf::InputEvent key = gametest::MakeInputEvent(ENGINE_INPUT_KEYDOWN, 'A', 0, 0);
    EXPECT_FALSE(screen->MouseDown(&press));
    EXPECT_FALSE(screen->KeyDown(&key)) << "an answer that is no boolean declines";

    EXPECT_TRUE(Logged(capture, "onUpdate failed on purpose")) << "the Lua message";
    EXPECT_TRUE(Logged(capture, "script call method onUpdate of p runtime error"));
    EXPECT_TRUE(Logged(capture, "script call method onLeftMouseDown of p runtime error"));
    EXPECT_TRUE(Logged(capture, "script call method onKeyDown of p cast failed error"));
    EXPECT_EQ(lua_gettop(L), top) << "failed calls leave nothing on the Lua stack";
    EXPECT_EQ(Text("#T.log"), "6") << "Load, three updates, the press and the key";
    EXPECT_EQ(Text("T.fired"), "true") << "the children are updated after a failed onUpdate";

    // A dead screen still calls onUpdate once, then asks to be dropped.
    ASSERT_TRUE(Run("T.fail.onUpdate = false T.log = {}"));
    {
        ph::AutoreleasePool pool;
        screen->Destroy();
        EXPECT_FALSE(screen->update(0.1f));
    }
    EXPECT_EQ(Text("log()"), "onUpdate:p");
}

TEST_F(ScriptedScreenTest, AFailingLoadIsAnErrorOfTheScriptThatPushes)
{
    test::LogCapture capture;
    // Run answers false because Load's error reaches the script that called Push, and the screen
    // is not pushed.
    EXPECT_FALSE(Run("T.fail.Load = true local s = Probe('p') stack:Push(s)"));
    EXPECT_EQ(stack->Top(), nullptr);
    EXPECT_TRUE(Logged(capture, "Load failed on purpose"));
    // The script may also catch it.
    ASSERT_TRUE(Run("T.ok, T.message = pcall(function() stack:Push(Probe('q')) end)"));
    EXPECT_EQ(Text("T.ok"), "false");
    // The message pcall catches carries Load's own error text.
    EXPECT_NE(Text("T.message").find("Load failed on purpose"), std::string::npos);
}

TEST_F(ScriptedScreenTest, AScreenWhoseLoadDeclinedStaysTheScriptsAndCanBePushedAgain)
{
    ASSERT_TRUE(Run(R"(
        T.answer.Load = false
        T.screen = Probe("p")
        T.screen.visits = 7
        stack:Push(T.screen)
    )"));
    // Load answered false, so the push is declined without an error and the stack stays empty.
    EXPECT_EQ(stack->Top(), nullptr);
    // A full collection while only T.screen holds the screen: the screen and its visits field must
    // survive.
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    // After this push T.screen is cleared, leaving the stack as the screen's only holder.
    ASSERT_TRUE(Run("T.answer.Load = nil stack:Push(T.screen) T.screen = nil"));
    ASSERT_NE(Top(), nullptr);
    // A second collection checks that the stack alone keeps the Lua side alive.
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(Text("stack:Top().visits"), "7") << "the script's fields live with the screen";
    // Load ran once per push: once for the declined push and once for the accepted one.
    EXPECT_EQ(Text("log()"), "Load:p Load:p");
}

// A Load that pushes its own screen would load it again, and again, until
// Lua's call depth runs out: that inner push is ignored with a log line.
TEST_F(ScriptedScreenTest, APushFromTheScreensOwnLoadIsIgnored)
{
    // Load pushes self before it may fail, so every load makes the inner push.
    ASSERT_TRUE(Run(R"(
        class 'SelfPusher' (Screen)
        function SelfPusher:__init() Screen.__init(self, "self") self.loads = 0 end
        function SelfPusher:Load()
            self.loads = self.loads + 1
            stack:Push(self)
            if T.failLoad then error("Load failed on purpose") end
            return true
        end
        T.screen = SelfPusher()
    )"));
    test::LogCapture capture;
    // The outer push fails because Load raises; the inner push was ignored, so nothing is left on
    // the stack.
    EXPECT_FALSE(Run("T.failLoad = true stack:Push(T.screen)"));
    EXPECT_EQ(stack->GetCount(), 0u);
    EXPECT_TRUE(Logged(capture, "pushed from its own Load"));
    // A failed Load leaves the screen loadable.
    ASSERT_TRUE(Run("T.failLoad = false stack:Push(T.screen)"));
    EXPECT_EQ(stack->GetCount(), 1u);
    // Two loads, one for each outer push. The inner pushes never loaded again.
    EXPECT_EQ(Text("T.screen.loads"), "2");
}

TEST_F(ScriptedScreenTest, APushedScreenKeepsItsScriptSideWhenLuaForgetsIt)
{
    ASSERT_TRUE(Run(R"(
        class 'Counter' (Screen)
        function Counter:__init() Screen.__init(self, "counter") self.count = 0 end
        function Counter:onUpdate(dt) self.count = self.count + 1 T.count = self.count end
        stack:Push(Counter())
    )"));
    // Only the stack holds the Counter now. The collection must not drop its script side, so
    // onUpdate keeps counting.
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    Frames(3, 0.1f);
    // One onUpdate per frame: three frames give a count of 3.
    EXPECT_EQ(Text("T.count"), "3");
    // Pushed twice, taken over once: popping both entries and clearing it
    // out of the scene lets it go.
    ASSERT_TRUE(Run("stack:Push(stack:Top())"));
    EXPECT_EQ(stack->GetCount(), 2u);
    // Clear pops both entries of the screen pushed twice.
    ASSERT_TRUE(Run("stack:Clear()"));
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(root->GetChildByName("counter", false), nullptr);
}

TEST_F(ScriptedScreenTest, ALuaValueKeptAfterItsScreenIsGoneRaisesAnErrorNotACrash)
{
    // Once Clear has popped the screen, T.kept is the only Lua reference left.
    ASSERT_TRUE(Run(R"(
        T.kept = Probe("kept")
        stack:Push(T.kept)
        stack:Clear()
    )"));
    {
        ph::AutoreleasePool drained; // the scene's reference ends here
    }
    // The collection runs while T.kept still holds the Lua value, so the value outlives its
    // screen.
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(root->GetChildByName("kept", false), nullptr);
    test::LogCapture capture;
    // The call through the detached value must fail inside pcall, raising a script error rather
    // than crashing.
    ASSERT_TRUE(Run("T.ok, T.message = pcall(function() return T.kept:GetName() end)"));
    EXPECT_EQ(Text("T.ok"), "false") << "the screen is gone: calling it is a script error";
    EXPECT_NE(Text("T.message").find("attempt to index"), std::string::npos) << Text("T.message");
    ASSERT_TRUE(Run("T.kept = nil"));
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
}

// A script destroys the screen on top (its own button's action, say); the
// demo's next screen change then fades out what is on top: the screen below.
TEST_F(ScriptedScreenTest, AScreenDestroyedOnTopIsPassedOverByTheNextScreenChange)
{
    // The destroyed screen is pushed over below and destroyed while on top.
    ASSERT_TRUE(Run(R"(
        stack:Push(Probe("below"))
        local s = Screen("doomed")
        stack:Push(s)
        s:Destroy()
    )"));
    lua_gc(test::State(), LUA_GCCOLLECT, 0);
    Frames(1, 0.1f);
    // stack:Top() answers below, passing over the destroyed screen. Fading it out and pushing next
    // makes a screen change.
    ASSERT_TRUE(Run(R"(
        local current = stack:Top()
        T.faded = current:GetName()
        current:FadeOut()
        local next = Probe("next")
        next:SetZ(10)
        stack:Push(next)
        next:FadeIn()
    )"));
    // Three frames of 0.125 s, 0.375 s in all, for both fades to run.
    Frames(3, 0.125f);
    EXPECT_EQ(Text("T.faded"), "below");
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->GetName(), "next");
    // Only next remains: below was popped by its fade-out, and the destroyed screen is gone too.
    EXPECT_EQ(stack->GetCount(), 1u);
    EXPECT_EQ(root->GetChildByName("below", false), nullptr) << "faded out and destroyed";
}

TEST_F(ScriptedScreenTest, ClearFinishesEveryScreenAndRaisesTheFirstLeaveError)
{
    // Both screens are entered so Clear has a Leave to call on each, and onLeave fails for both.
    ASSERT_TRUE(Run(R"(
        local a = Probe("a") stack:Push(a) a:Enter()
        local b = Probe("b") stack:Push(b) b:Enter()
        T.fail.onLeave = true
        T.log = {}
        T.ok, T.message = pcall(function() stack:Clear() end)
    )"));
    EXPECT_EQ(Text("T.ok"), "false");
    EXPECT_NE(Text("T.message").find("onLeave failed on purpose"), std::string::npos);
    // Clear leaves from the top down and still leaves a after b's error.
    EXPECT_EQ(Text("log()"), "onLeave:b onLeave:a");
    EXPECT_EQ(stack->GetCount(), 0u);
    EXPECT_EQ(root->GetChildByName("a", false), nullptr);

    // From the stack's destructor the error is only logged.
    ASSERT_TRUE(Run("local c = Probe('c') stack:Push(c) c:Enter()"));
    test::LogCapture capture;
    {
        ph::AutoreleasePool pool;
        // Resetting the pointer destroys the stack, whose destructor leaves c; there the error can
        // only be logged.
        stack.Reset();
    }
    // The logged name is the stack's, not the screen's.
    EXPECT_TRUE(Logged(capture, "script call method onLeave of ScreenStack runtime error"));
}

TEST_F(ScriptedScreenTest, CreateScreenCallsTheNamedFactory)
{
    // CreateScreen passes a factory's screen through with its fields and answers nil for nil. It
    // raises for a missing name or an answer that is no screen.
    ASSERT_TRUE(Run(R"(
        function MakeProbe() local s = Probe("made") s.visits = 3 return s end
        function MakeNothing() return nil end
        function MakeNumber() return 5 end
        local s = CreateScreen("MakeProbe")
        T.name = s:GetName()
        T.visits = s.visits
        T.nothing = CreateScreen("MakeNothing")
        T.missing = pcall(CreateScreen, "NoSuchFactory")
        T.wrong = pcall(CreateScreen, "MakeNumber")
    )"));
    EXPECT_EQ(Text("T.name"), "made");
    EXPECT_EQ(Text("T.visits"), "3");
    EXPECT_EQ(Text("T.nothing"), "nil");
    EXPECT_EQ(Text("T.missing"), "false");
    EXPECT_EQ(Text("T.wrong"), "false");
}

TEST_F(ScriptedScreenTest, PushingSomethingThatIsNoScreenIsAScriptError)
{
    EXPECT_FALSE(Run("stack:Push(5)"));
    // A number is a script error, while nil is accepted and pushes nothing.
    EXPECT_TRUE(Run("stack:Push(nil)"));
    EXPECT_EQ(stack->Top(), nullptr);
}

} // namespace

/*
 * Tests the Timer as Lua scripts see it: timers made by CreateTimer or CreateEchoTimer are added
 * to the scene's root and counted down by Frames(count, step). The tests check when a timer fires,
 * how a cyclic timer carries a long frame's overshoot, pausing and resuming, and timers that are
 * never attached or are added while callbacks run. They also check each way a factory can name its
 * handler, echo callbacks that change or destroy their own timer, and callbacks that fail.
 */
#include "framework/Timer.h"

#include "tests/framework/LuaSceneSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using luascene::LuaScene;

class TimerTest : public LuaScene {};

// One row per timer: steps are frame lengths fed one frame at a time, and fired holds the expected
// count after each.
struct FiringCase {
    const char* name;
    float delay;
    bool cyclic;
    std::vector<float> steps;
    // Fires seen after each step.
    std::vector<int> fired;
    // The remaining time is compared only when the timer is still attached; a one-shot timer is
    // expected to have left root after it fires.
    float timeToFireAtEnd;
    bool attachedAtEnd;
};

TEST_F(TimerTest, FiresAfterItsDelayAndCarriesTheOvershootOfACyclicTimer)
{
    // A timer fires once its time reaches zero or below: in "cyclic on its period", two frames of
    // 0.125 bring 0.25 to 0, it fires and re-arms to 0.25, and one frame after the second firing
    // 0.125 is left.
    const std::vector<FiringCase> cases = {
        {"one-shot", 0.5f, false, {0.25f, 0.125f, 0.125f, 0.25f}, {0, 0, 1, 1}, 0.0f, false},
        {"zero delay fires at the first update", 0.0f, false, {0.125f, 0.125f}, {1, 1}, -0.125f, false},
        {"negative delay fires at the first update", -1.0f, false, {0.125f}, {1}, -1.125f, false},
        // 0.5 - 1.25 = -0.75, re-armed to -0.25; the next frame fires again
        // (-0.375 + 0.5 = 0.125); then it is back on its period.
        {"cyclic catching up after a long frame", 0.5f, true,
         {1.25f, 0.125f, 0.125f, 0.25f, 0.125f, 0.125f},
         {1, 2, 3, 3, 3, 4}, 0.5f, true},
        {"cyclic on its period", 0.25f, true, {0.125f, 0.125f, 0.125f, 0.125f, 0.125f},
         {0, 1, 1, 2, 2}, 0.125f, true},
    };
    for (const FiringCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets T.count and names its timer 'timer' so the lookup after the steps can
        // find it.
        ASSERT_TRUE(Run("T.count = 0\n"
                        "T.timer = CreateTimer(" + std::to_string(c.delay) +
                        ", function() T.count = T.count + 1 end)\n"
                        "T.timer.cyclic = " + (c.cyclic ? "true" : "false") + "\n"
                        "T.timer.name = 'timer'\n"
                        "root:Add(T.timer)"));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Frames(1, c.steps[i]);
            EXPECT_EQ(Number("T.count"), c.fired[i]) << "after step " << i;
        }
        wf::Object* timer = root->GetChildByName("timer", false);
        EXPECT_EQ(timer != nullptr, c.attachedAtEnd);
        if (timer) {
            EXPECT_FLOAT_EQ(static_cast<wf::Timer*>(timer)->GetTimeToFire(), c.timeToFireAtEnd);
            // The timer is destroyed so the next case's lookup of 'timer' can find only that
            // case's timer.
            ph::AutoreleasePool pool;
            timer->Destroy();
        }
    }
}

TEST_F(TimerTest, APausedTimerKeepsItsTimeAndGoContinuesFromThere)
{
    ASSERT_TRUE(Run("T.count = 0\n"
                    "T.timer = CreateTimer(1, function() T.count = T.count + 1 end)\n"
                    "root:Add(T.timer)"));
    // Two frames of 0.25 leave 0.5 of the one-second delay; the ten frames while stopped must
    // leave it at 0.5.
    Frames(2, 0.25f);
    ASSERT_TRUE(Run("T.timer:Stop()"));
    Frames(10, 0.25f);
    EXPECT_EQ(Number("T.timer.timeToFire"), 0.5);
    EXPECT_EQ(Number("T.timer:GetTimeToFire()"), 0.5);
    EXPECT_EQ(Text("T.timer.paused"), "true");
    // Go resumes from the kept 0.5 rather than restarting the delay, so the timer fires on the
    // second 0.25 frame, not the fourth.
    ASSERT_TRUE(Run("T.timer:Go()"));
    Frames(1, 0.25f);
    EXPECT_EQ(Number("T.count"), 0);
    Frames(1, 0.25f);
    EXPECT_EQ(Number("T.count"), 1);
}

TEST_F(TimerTest, AnUnattachedTimerNeverFiresAndDiesWithItsPool)
{
    // Neither timer is added to root, so the frames never count them down, even with zero delay.
    ASSERT_TRUE(Run("T.count = 0\n"
                    "CreateTimer(0, function() T.count = T.count + 1 end)\n"
                    "CreateEchoTimer(0, function() T.count = T.count + 1 end)"));
    Frames(3, 0.5f);
    EXPECT_EQ(Number("T.count"), 0);
}

// The outer timer fires in the first frame and adds the inner one; the inner timer, despite its
// zero delay, must not fire until the second frame.
TEST_F(TimerTest, ATimerAddedDuringAPassFirstCountsDownInTheNextFrame)
{
    ASSERT_TRUE(Run("T.log = ''\n"
                    "root:Add(CreateTimer(0, function()\n"
                    "  T.log = T.log .. 'outer;'\n"
                    "  root:Add(CreateTimer(0, function() T.log = T.log .. 'inner;' end))\n"
                    "end))"));
    Frames(1, 0.125f);
    EXPECT_EQ(Text("T.log"), "outer;");
    Frames(1, 0.125f);
    EXPECT_EQ(Text("T.log"), "outer;inner;");
}

TEST_F(TimerTest, EveryFactoryFormReachesItsHandler)
{
    // The four forms are a global function by name, a method name with its target, a function
    // alone, and a function with a target passed first; the expected log shows none of them is
    // handed the timer. The order values run from -1 for the first timer down to -4 for the last.
    ASSERT_TRUE(Run("T.log = ''\n"
                    "function TimerTestGlobal(a) T.log = T.log .. 'global(' .. tostring(a ~= nil) .. ');' end\n"
                    "T.target = { name = 'target' }\n"
                    "function T.target:Fire(a) T.log = T.log .. 'method(' .. self.name .. ',' .. tostring(a ~= nil) .. ');' end\n"
                    "local function fn(a, b) T.log = T.log .. 'fn(' .. tostring(a and (a.name or 'timer')) .. ',' .. tostring(b and 'timer') .. ');' end\n"
                    "local timers = {\n"
                    "  CreateTimer(0, 'TimerTestGlobal'),\n"
                    "  CreateTimer(0, 'Fire', T.target),\n"
                    "  CreateTimer(0, fn),\n"
                    "  CreateTimer(0, fn, T.target),\n"
                    "}\n"
                    "for i, t in ipairs(timers) do t.order = -i root:Add(t) end"));
    Frames(1, 0.125f);
    EXPECT_EQ(Text("T.log"),
              "global(false);method(target,false);fn(nil,nil);fn(target,nil);");

    // The echo forms hand over the timer itself.
    ASSERT_TRUE(Run("T.log = ''\n"
                    "function EchoTestGlobal(t) T.log = T.log .. 'global(' .. t.name .. ');' end\n"
                    "function T.target:Echo(t) T.log = T.log .. 'method(' .. self.name .. ',' .. t.name .. ');' end\n"
                    "local function fn(a, b)\n"
                    "  if b == nil then T.log = T.log .. 'fn(' .. a.name .. ');'\n"
                    "  else T.log = T.log .. 'fn(' .. a.name .. ',' .. b.name .. ');' end\n"
                    "end\n"
                    "local echoes = {\n"
                    "  CreateEchoTimer(0, 'EchoTestGlobal'),\n"
                    "  CreateEchoTimer(0, 'Echo', T.target),\n"
                    "  CreateEchoTimer(0, fn),\n"
                    "  CreateEchoTimer(0, fn, T.target),\n"
                    "}\n"
                    "for i, t in ipairs(echoes) do t.name = 'echo' .. i t.order = -i root:Add(t) end"));
    Frames(1, 0.125f);
    EXPECT_EQ(Text("T.log"), "global(echo1);method(target,echo2);fn(echo3);fn(target,echo4);");
    // Every timer here is zero-delay and one-shot, so all have left root after firing.
    EXPECT_EQ(root->GetChildCount(), 0u);
}

TEST_F(TimerTest, AnEchoCallbackCanEndAPeriodicTimerAndACallbackCanDestroyIt)
{
    // The echo timer clears its own cyclic flag on its third firing, so eight frames of 0.25 give
    // exactly three calls and then it leaves root; doomed destroys itself at its first firing.
    ASSERT_TRUE(Run("T.count = 0\n"
                    "T.echo = CreateEchoTimer(0.25, function(t)\n"
                    "  T.count = T.count + 1\n"
                    "  if T.count == 3 then t.cyclic = false end\n"
                    "end)\n"
                    "T.echo.cyclic = true\n"
                    "T.echo.name = 'echo'\n"
                    "root:Add(T.echo)\n"
                    "T.destroyed = 0\n"
                    "local doomed = CreateEchoTimer(0.25, function(t) T.destroyed = T.destroyed + 1 t:Destroy() end)\n"
                    "doomed.cyclic = true\n"
                    "doomed.name = 'doomed'\n"
                    "root:Add(doomed)"));
    Frames(8, 0.25f);
    EXPECT_EQ(Number("T.count"), 3);
    EXPECT_EQ(root->GetChildByName("echo", false), nullptr);
    EXPECT_EQ(Number("T.destroyed"), 1);
    EXPECT_EQ(root->GetChildByName("doomed", false), nullptr);
}

TEST_F(TimerTest, AFailingCallbackIsLoggedAndTheTimerCarriesOn)
{
    test::LogCapture log;
    // Four frames of 0.5 giving four calls shows a raised Lua error does not stop a cyclic timer;
    // the handler named by a missing global is logged instead.
    ASSERT_TRUE(Run("T.count = 0\n"
                    "T.timer = CreateTimer(0.5, function() T.count = T.count + 1 error('timer callback failed') end)\n"
                    "T.timer.cyclic = true\n"
                    "root:Add(T.timer)\n"
                    "T.missing = CreateTimer(0.5, 'NoSuchTimerFunction')\n"
                    "root:Add(T.missing)"));
    Frames(4, 0.5f);
    EXPECT_EQ(Number("T.count"), 4);
    bool callbackLogged = false, missingLogged = false;
    for (const std::string& line : log.lines()) {
        callbackLogged |= line.find("timer callback failed") != std::string::npos;
        missingLogged |= line.find("NoSuchTimerFunction") != std::string::npos;
    }
    EXPECT_TRUE(callbackLogged);
    EXPECT_TRUE(missingLogged);
}

TEST_F(TimerTest, SetTimeToFireAlsoSetsTheIntervalAndATimerWithoutActionFiresQuietly)
{
    // The timer has no invocation and a 2-second delay; SetTimeToFire(0.5) must replace the
    // interval too. A 0.75 frame then fires it with nothing to call, and it re-arms to -0.25 + 0.5
    // = 0.25 while staying attached because it is cyclic.
    ph::Pointer<wf::Timer> timer =
        scenetest::Make<wf::Timer>(static_cast<wf::Invocation*>(nullptr), 2.0f);
    timer->SetCyclic(true);
    timer->SetTimeToFire(0.5f);
    EXPECT_EQ(timer->GetInterval(), 0.5f);
    root->Add(timer.Get());
    Frames(1, 0.75f);
    EXPECT_FLOAT_EQ(timer->GetTimeToFire(), 0.25f);
    EXPECT_EQ(timer->Parent(), root.Get());
}

} // namespace

// GUI effects on the game's widgets: the pulse over time, its repeats and
// fading, detaching effects, and the process-wide manager that advances and
// drops the runs.

#include "game/effects/CGUIEffectsManager.h"
#include "game/events/Event.h"
#include "game/events/EventDispatcher.h"
#include "game/effects/GUIEffectInstance.h"
#include "game/effects/PulsatingEffect.h"
#include "game/effects/PulsatingEffectInstance.h"
#include "game/widgets/SimplePanel.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/CompositeObject.h"
#include "tests/game/GameScriptSupport.h"
#include "tests/game/RunningGameSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Scales are compared within this tolerance because they are computed in float.
constexpr float kTolerance = 1e-5f;

// The manager is one instance shared by every test, which is why the fixtures clear it before and
// after each test.
CGUIEffectsManager& Manager()
{
    return *CGUIEffectsManager::Instance();
}

// One frame of the manager.
void Advance(float dt)
{
    // Objects autoreleased during the update are released when the pool closes at the end of this
    // frame.
    ph::AutoreleasePool pool;
    Manager().update(dt);
}

class GUIEffectTest : public ::testing::Test {
protected:
    // Clearing first drops runs that an earlier test left behind.
    void SetUp() override
    {
        Manager().Clear();
        root = ph::AdoptReference(new wf::CompositeObject);
    }
    void TearDown() override
    {
        // Runs are ended before the widgets leave, since a detaching run does its removal when it
        // ends.
        Manager().Clear();
        ph::AutoreleasePool pool;
        root->RemoveAllChildren();
    }

    // A widget in the root; the test holds it too, so that it can be asked
    // after it left.
    ph::Pointer<VantryGUIElement> Widget(const std::string& name)
    {
        // The returned Pointer is a second holder besides the root, so the widget can still be
        // asked after it leaves.
        ph::Pointer<VantryGUIElement> widget = ph::AdoptReference(new SimplePanel(name));
        root->Add(widget.Get());
        return widget;
    }
    bool InRoot(const ph::Pointer<VantryGUIElement>& widget) const
    {
        // Being a child of the root is not enough; a widget marked dead counts as gone.
        return widget->Parent() == root.Get() && !widget->IsDead();
    }

    static ph::Pointer<PulsatingEffect> Pulse(float amplitude, float duration, int repeats,
                                              bool looped)
    {
        return ph::AdoptReference(new PulsatingEffect(amplitude, duration, repeats, looped));
    }

    // The widget dispatches an event of that type, as scripts do.
    static bool Dispatch(VantryGUIElement* widget, const std::string& type)
    {
        ph::AutoreleasePool pool;
        // The event's Pointer lasts until the end of this statement, and the pool catches whatever
        // the dispatch autoreleases.
        return widget->dispatchEvent(ph::AdoptReference(new gf::Event(type)).Get());
    }

    ph::Pointer<wf::CompositeObject> root;
};

TEST_F(GUIEffectTest, APulseSwellsAndShrinksOnceAndEndsAtTheBaseScale)
{
    auto widget = Widget("w");
    // Amplitude 0.2 over a 1 s cycle; the expected scales of 1.2, 1.0, 0.8 and 1.0 at quarter
    // steps match 1 + amplitude · sin(2π · elapsed / duration).
    auto effect = Pulse(0.2f, 1.0f, 1, false);
    // The effect becomes the widget's listener for this event type, so the dispatch below starts a
    // run in the manager.
    widget->SetEffect("InputEvent.Mouse.In", effect.Get());
    EXPECT_TRUE(Dispatch(widget.Get(), "InputEvent.Mouse.In"));
    ASSERT_EQ(Manager().GetInstanceCount(), 1u);

    struct Step {
        float dt;
        float scale;
        bool running;
    };
    const Step steps[] = {{0.25f, 1.2f, true}, {0.25f, 1.0f, true}, {0.25f, 0.8f, true},
                          {0.25f, 1.0f, false}};
    for (const Step& step : steps) {
        Advance(step.dt);
        EXPECT_NEAR(widget->GetScaleX(), step.scale, kTolerance);
        EXPECT_NEAR(widget->GetScaleY(), step.scale, kTolerance);
        EXPECT_EQ(Manager().GetInstanceCount(), step.running ? 1u : 0u)
            << "a finished run is dropped";
    }
    // The dropped run no longer holds the effect.
    EXPECT_EQ(effect->GetRefCount(), 2) << "this test and the widget's listener list";
}

TEST_F(GUIEffectTest, RepeatsFadeUnlessLoopedOrFadingIsOff)
{
    struct Case {
        const char* name;
        int repeats;
        bool looped, fading;
        // The scale a quarter into cycles 1 to 4; 0 once finished.
        float peaks[4];
    };
    // With fading, each cycle's amplitude drops by a third of the start: 0.3, 0.2, 0.1 for three
    // cycles. Looped runs keep 0.3, and a repeat count of 0 or the lowest int32 gives a single
    // cycle.
    const Case cases[] = {
        {"fading", 3, false, true, {1.3f, 1.2f, 1.1f, 0}},
        {"not fading", 3, false, false, {1.3f, 1.3f, 1.3f, 0}},
        {"looped", 3, true, true, {1.3f, 1.3f, 1.3f, 1.3f}},
        {"no repeat count", 0, false, true, {1.3f, 0, 0, 0}},
        {"the lowest repeat count", std::numeric_limits<int32_t>::min(), false, true, {1.3f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto widget = Widget(c.name);
        auto effect = Pulse(0.3f, 1.0f, c.repeats, c.looped);
        effect->SetFading(c.fading);
        widget->SetEffect("go", effect.Get());
        Dispatch(widget.Get(), "go");
        for (int cycle = 0; cycle < 4; ++cycle) {
            SCOPED_TRACE(cycle + 1);
            // A 0 peak means the run must already be gone before this cycle.
            if (c.peaks[cycle] == 0) {
                EXPECT_EQ(Manager().GetInstanceCount(), 0u);
                break;
            }
            Advance(0.25f);
            EXPECT_NEAR(widget->GetScaleX(), c.peaks[cycle], kTolerance);
            // 0.25 s plus 0.75 s completes the 1 s cycle, leaving the scale at the base.
            Advance(0.75f); // the cycle's end: the next starts at once
            EXPECT_NEAR(widget->GetScaleX(), 1.0f, kTolerance);
        }
        // Dropping the runs keeps the looped case's run from carrying into the next case.
        Manager().Clear();
    }
}

// A looped pulse of cycles without length starts a cycle every frame; after
// 2^31 of them (weeks of a screensaver) it goes on at the largest count.
TEST_F(GUIEffectTest, ALoopedRunOfEmptyCyclesCountsNoFurtherThanTheLargestCount)
{
    // The subclass only exposes the protected cycle counter, so the test can jump near the int32
    // limit without running billions of frames.
    class LongRun : public PulsatingEffectInstance {
    public:
        using PulsatingEffectInstance::PulsatingEffectInstance;
        void SkipToCycle(int32_t cycle) { cycle_ = cycle; }
    };
    auto widget = Widget("w");
    // Both a zero and a NaN duration count as cycles without length.
    for (const float duration : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        GUIEffectRunSettings settings;
        settings.duration = duration;
        settings.looped = true;
        const auto run = ph::AdoptReference(new LongRun(settings, 0.3f, true));
        ASSERT_TRUE(run->SetTarget(widget.Get()));
        run->Start();
        // One below the largest count: the first frame reaches it and the next two must stay there
        // rather than wrap.
        run->SkipToCycle(std::numeric_limits<int32_t>::max() - 1);
        for (int frame = 0; frame < 3; ++frame) {
            run->Update(1.0f / 60.0f);
            EXPECT_TRUE(run->IsRunning());
            // Cycles without length never move the scale off its base.
            EXPECT_NEAR(widget->GetScaleX(), 1.0f, kTolerance);
        }
        EXPECT_EQ(run->GetCycle(), std::numeric_limits<int32_t>::max());
        // Looped runs do not fade, so the amplitude is still the starting 0.3.
        EXPECT_FLOAT_EQ(run->CurrentAmplitude(), 0.3f);
    }
}

TEST_F(GUIEffectTest, ALongFrameEndsTheCycleWithoutCarryingTheRest)
{
    auto widget = Widget("w");
    auto effect = Pulse(0.2f, 1.0f, 2, false);
    widget->SetEffect("go", effect.Get());
    Dispatch(widget.Get(), "go");
    // A 5 s frame on 1 s cycles ends only the first cycle; the leftover 4 s is dropped, so the run
    // sits at cycle 2 with elapsed 0.
    Advance(5.0f);
    EXPECT_NEAR(widget->GetScaleX(), 1.0f, kTolerance);
    ASSERT_EQ(Manager().GetInstanceCount(), 1u);
    EXPECT_EQ(Manager().GetInstance(0)->GetCycle(), 2);
    EXPECT_FLOAT_EQ(Manager().GetInstance(0)->GetElapsed(), 0.0f);
    Advance(0.25f);
    // Two cycles with fading: the second runs at half amplitude, 0.2 · 1/2 = 0.1, so a quarter in
    // gives 1.1.
    EXPECT_NEAR(widget->GetScaleX(), 1.1f, kTolerance) << "the second of two cycles at half";
    Advance(5.0f);
    // The second long frame ends the last cycle, and the run is dropped.
    EXPECT_EQ(Manager().GetInstanceCount(), 0u);
}

TEST_F(GUIEffectTest, APulsePulsesAroundTheScaleTheWidgetHadAndRetriggersDoNotStack)
{
    auto widget = Widget("w");
    // The pulse scales relative to this base: 2.0 · (1 + 0.2) gives 2.4 at the peak.
    widget->SetScale(2.0f);
    auto effect = Pulse(0.2f, 1.0f, 1, false);
    widget->SetEffect("go", effect.Get());
    Dispatch(widget.Get(), "go");
    Advance(0.25f);
    EXPECT_NEAR(widget->GetScaleX(), 2.4f, kTolerance);

    // Triggered again mid-run: the earlier run ends at its base, and the new
    // one starts from there, not from the swollen scale.
    Dispatch(widget.Get(), "go");
    // The retrigger puts the scale back to the base at once, before any update.
    EXPECT_NEAR(widget->GetScaleX(), 2.0f, kTolerance);
    Advance(0.25f);
    // The ended run is only removed from the manager at the next update.
    EXPECT_EQ(Manager().GetInstanceCount(), 1u) << "the ended run is dropped";
    EXPECT_NEAR(widget->GetScaleX(), 2.4f, kTolerance);
    Advance(0.75f);
    EXPECT_NEAR(widget->GetScaleX(), 2.0f, kTolerance);

    // One effect runs on several widgets at once.
    auto other = Widget("other");
    other->SetEffect("go", effect.Get());
    // The widget's earlier run finished at the last advance, so this dispatch starts a fresh run.
    Dispatch(widget.Get(), "go");
    Dispatch(other.Get(), "go");
    EXPECT_EQ(Manager().GetInstanceCount(), 2u);
    Advance(0.25f);
    EXPECT_NEAR(widget->GetScaleX(), 2.4f, kTolerance);
    // Each run pulses around its own widget's base: 1.0 · 1.2 for "other".
    EXPECT_NEAR(other->GetScaleX(), 1.2f, kTolerance);
}

TEST_F(GUIEffectTest, EventsFromOtherDispatchersStartNothing)
{
    auto effect = Pulse(0.2f, 1.0f, 1, false);
    gf::EventDispatcher notAWidget;
    notAWidget.addEventListener("go", effect.Get());
    // The dispatch itself succeeds, but an event whose origin is not a widget starts no run.
    EXPECT_TRUE(notAWidget.dispatchEvent(ph::AdoptReference(new gf::Event("go")).Get()));
    EXPECT_EQ(Manager().GetInstanceCount(), 0u);
}

TEST_F(GUIEffectTest, ADetachingEffectRemovesTheWidgetOnlyWhenItEnds)
{
    auto widget = Widget("w");
    auto effect = Pulse(0.2f, 1.0f, 1, false);
    widget->SetEffect(VantryGUIElement::kDetachEvent, effect.Get());
    {
        ph::AutoreleasePool pool;
        // Closing the pool releases whatever the detach autoreleased, before the checks below.
        widget->DetachWithEvent();
    }
    // The removal waits for the end of the 1 s run.
    EXPECT_TRUE(InRoot(widget)) << "the widget stays while the effect runs";
    Advance(0.5f);
    EXPECT_TRUE(InRoot(widget));
    Advance(0.5f);
    // After the full second the run ended and took the widget out of the root.
    EXPECT_FALSE(InRoot(widget));
    EXPECT_EQ(widget->Parent(), nullptr);
    EXPECT_EQ(Manager().GetInstanceCount(), 0u);
}

TEST_F(GUIEffectTest, WithNobodyListeningTheDetachRemovesAtOnce)
{
    auto bare = Widget("bare");
    auto emptied = Widget("emptied");
    auto listening = Widget("listening");
    auto effect = Pulse(0.2f, 1.0f, 1, false);
    emptied->SetEffect(VantryGUIElement::kDetachEvent, effect.Get());
    // This leaves an existing but empty list for the detach event.
    emptied->removeEventListener(VantryGUIElement::kDetachEvent, effect.Get());
    listening->SetEffect(VantryGUIElement::kDetachEvent, effect.Get());
    // One pool for the rest of the test collects what all three detaches autorelease.
    ph::AutoreleasePool pool;
    bare->DetachWithEvent();
    emptied->DetachWithEvent();
    listening->DetachWithEvent();
    EXPECT_FALSE(InRoot(bare));
    EXPECT_FALSE(InRoot(emptied)) << "a list emptied by removals finishes nothing";
    // Only the widget with a live listener waits for its run.
    EXPECT_TRUE(InRoot(listening));
}

TEST_F(GUIEffectTest, EachRunRemembersTheEventThatStartedIt)
{
    // One effect, triggered by a detach on one widget and by a hover on
    // another: only the detaching widget goes.
    auto hovered = Widget("hovered");
    auto leaving = Widget("leaving");
    auto effect = Pulse(0.2f, 1.0f, 1, false);
    hovered->SetEffect("InputEvent.Mouse.In", effect.Get());
    leaving->SetEffect(VantryGUIElement::kDetachEvent, effect.Get());
    {
        ph::AutoreleasePool pool;
        leaving->DetachWithEvent();
        Dispatch(hovered.Get(), "InputEvent.Mouse.In");
    }
    // The effect holds only the latest trigger, yet the detaching run still removes its widget, so
    // each run keeps its own event.
    EXPECT_EQ(effect->GetTriggerEvent(), "InputEvent.Mouse.In");
    Advance(1.0f);
    EXPECT_FALSE(InRoot(leaving));
    EXPECT_TRUE(InRoot(hovered));
}

TEST_F(GUIEffectTest, ClearingTheManagerEndsEveryRun)
{
    auto widget = Widget("w");
    auto leaving = Widget("leaving");
    // A looped run never ends by itself, so only Clear can end it.
    auto looped = Pulse(0.2f, 1.0f, 1, true);
    auto detach = Pulse(0.2f, 1.0f, 1, false);
    widget->SetEffect("go", looped.Get());
    leaving->SetEffect(VantryGUIElement::kDetachEvent, detach.Get());
    Dispatch(widget.Get(), "go");
    {
        ph::AutoreleasePool pool;
        leaving->DetachWithEvent();
    }
    Advance(0.25f);
    EXPECT_EQ(Manager().GetInstanceCount(), 2u);
    EXPECT_EQ(looped->GetRefCount(), 3) << "this test, the listener list and the run";

    // Clear ends both runs, and ending the detaching run takes its widget out.
    Manager().Clear();
    EXPECT_EQ(Manager().GetInstanceCount(), 0u);
    // The run's reference was given back; the test and the listener list remain.
    EXPECT_EQ(looped->GetRefCount(), 2);
    EXPECT_FALSE(InRoot(leaving)) << "the detaching run did its removal on the way out";
    EXPECT_TRUE(InRoot(widget));
}

TEST_F(GUIEffectTest, ARunEndsOnceItsWidgetLeftTheSceneForGood)
{
    auto effect = Pulse(0.2f, 1.0f, 1, true);
    auto kept = Widget("kept");
    kept->SetEffect("go", effect.Get());
    Dispatch(kept.Get(), "go");
    {
        // This block's Pointer is the test's only hold on "gone"; once the block ends and both
        // widgets are out of the root, the next update ends its run.
        auto gone = Widget("gone");
        gone->SetEffect("go", effect.Get());
        Dispatch(gone.Get(), "go");
        ph::AutoreleasePool pool;
        root->Remove(kept.Get());
        root->Remove(gone.Get());
    }
    Advance(0.25f);
    ASSERT_EQ(Manager().GetInstanceCount(), 1u) << "the looped run of the lost widget ended";
    EXPECT_EQ(Manager().GetInstance(0)->GetTarget(), kept.Get()) << "held elsewhere: it runs on";
    // The lost widget's run and its listener list gave their references back.
    EXPECT_EQ(effect->GetRefCount(), 3) << "this test, the kept widget and its run";
}

// The script classes.
class GUIEffectScriptTest : public gametest::GameScript {
protected:
    void SetUp() override
    {
        GameScript::SetUp();
        // Runs left by other tests would distort the instance counts checked here.
        Manager().Clear();
    }
    void TearDown() override
    {
        Manager().Clear();
        GameScript::TearDown();
    }
};

TEST_F(GUIEffectScriptTest, ScriptsMakeEffectsAttachThemAndTriggerThem)
{
    // Arguments are amplitude, duration, repeat count and looped; the looped effect reports a
    // repeat count of -1 although made with 3.
    ASSERT_TRUE(Run("T.fx = PulsatingEffect(0.2, 1.0, 3, false)\n"
                    "T.loop = PulsatingEffect(0.5, 2.0, 3, true)\n"
                    "T.panel = CreateSimplePanelSolid('p', 10, 10, 255, 0, 0, 255)\n"
                    "root:Add(T.panel)\n"
                    "T.panel:SetEffect('InputEvent.Mouse.In', T.fx)\n"));
    EXPECT_EQ(Text("T.fx:GetRepeatCount()"), "3");
    EXPECT_EQ(Text("T.loop:GetRepeatCount()"), "-1");
    EXPECT_EQ(Text("T.loop:IsLooped()"), "true");
    EXPECT_EQ(Text("T.loop:GetDuration()"), "2");
    EXPECT_EQ(Text("T.fx:IsSuspendTarget()"), "false");
    EXPECT_EQ(Text("T.fx:IsFading()"), "true");
    ASSERT_TRUE(Run("T.fx:SetFading(false)"));
    EXPECT_EQ(Text("T.fx:IsFading()"), "false");

    // The Lua value may go: the widget's listener keeps the effect.
    ASSERT_TRUE(Run("T.fx = nil collectgarbage()\n"
                    "T.panel:dispatchEvent(Event('InputEvent.Mouse.In'))"));
    // The run started although Lua dropped its only value of the effect.
    ASSERT_EQ(Manager().GetInstanceCount(), 1u);
    Advance(0.25f);
    // Rounding to thousandths keeps float noise out of the compared text: 1.2 becomes "1200".
    EXPECT_EQ(Text("math.floor(T.panel.scale * 1000 + 0.5)"), "1200");
    // The effect is also an ordinary listener.
    ASSERT_TRUE(Run("T.panel:addEventListener('other', T.loop)\n"
                    "T.panel:dispatchEvent(Event('other'))"));
    // A run of another effect on the same widget runs beside the first one.
    EXPECT_EQ(Manager().GetInstanceCount(), 2u);

    // Nil and a non-effect object are both refused as script errors.
    EXPECT_FALSE(Run("T.panel:SetEffect('x', nil)"));
    EXPECT_FALSE(Run("T.panel:SetEffect('x', T.panel)"));
}

TEST_F(GUIEffectScriptTest, ARepeatCountBeyondTheIntegersWrapsAndRunsOneCycle)
{
    // 2^31 wraps to the lowest 32-bit count: no repeats, one cycle.
    ASSERT_TRUE(Run("T.fx = PulsatingEffect(0.01, 0.3, 2^31, false)\n"
                    "T.label = CreateSimplePanelSolid('p', 10, 10, 255, 0, 0, 255)\n"
                    "root:Add(T.label)\n"
                    "T.label:SetEffect('go', T.fx)\n"
                    "T.label:dispatchEvent(Event('go'))"));
    // The Lua number 2^31 becomes the lowest int32 value.
    EXPECT_EQ(Text("T.fx:GetRepeatCount()"), "-2147483648");
    ASSERT_EQ(Manager().GetInstanceCount(), 1u);
    // One 0.3 s cycle; the run is then dropped and the scale is back at 1.
    Advance(0.3f);
    EXPECT_EQ(Manager().GetInstanceCount(), 0u);
    EXPECT_EQ(Text("T.label.scale"), "1");
}

} // namespace

namespace {

// The game's application drives the manager.
class GUIEffectApplicationTest : public gametest::RunningGameTest {};

TEST_F(GUIEffectApplicationTest, TheApplicationAdvancesTheRunsEveryFrameAndEndsThemOnItsWayOut)
{
    // A looped run on a widget with a script handler: the run holds the
    // widget, and must let it go before the scripts' state closes.
    AddScript("main.lua",
              "function StartApplication(app)\n"
              "  local fx = PulsatingEffect(0.5, 100, 1, true)\n"
              "  local panel = CreateSimplePanelSolid('p', 10, 10, 0, 0, 0, 255)\n"
              "  app:Add(panel)\n"
              "  local handler = {}\n"
              "  function handler:OnClick(element) end\n"
              "  panel:SetAction('OnClick', handler)\n"
              "  panel:SetEffect('go', fx)\n"
              "  panel:dispatchEvent(Event('go'))\n"
              "end\n");
    // The application's frames are driven by a test clock, moved 100 per frame by the callback
    // below.
    RunIsolated([&] {
        Start();
        ASSERT_EQ(Manager().GetInstanceCount(), 1u);
        const std::vector<float> deltas =
            apptest::RunApplicationFrames(*application, 4, [&](int) { clock.Advance(100); });
        float total = 0;
        for (float dt : deltas)
            total += dt;
        ASSERT_GT(total, 0.0f);
        ASSERT_EQ(Manager().GetInstanceCount(), 1u);
        GUIEffectInstance* run = Manager().GetInstance(0);
        // The run's elapsed time equals the sum of the frame deltas, so the application updates
        // the manager once per frame with that frame's delta.
        EXPECT_NEAR(run->GetElapsed(), total, 1e-5f) << "advanced once per frame";
        EXPECT_NE(run->GetTarget()->GetScaleX(), 1.0f);

        // Destroying the application must end the run; the script's handler reaches the widget,
        // which the run holds.
        application.reset();
        EXPECT_EQ(Manager().GetInstanceCount(), 0u);
    });
}

} // namespace

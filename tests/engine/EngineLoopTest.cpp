#include "EngineFixture.h"

#include "engine/AdaptiveDelay.h"

#include <vector>

namespace {

using platform::MessageType;

int g_focusLost = 0;
int g_focusGained = 0;
int g_afterToggle = 0;
bool FocusLost() { return ++g_focusLost, true; }
bool FocusGained() { return ++g_focusGained, true; }
bool AfterToggle() { return ++g_afterToggle, true; }

class EngineLoopTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_focusLost = g_focusGained = g_afterToggle = 0;
    }

    // Runs one frame per step: each step is the milliseconds the clock moves
    // before that frame. Returns the delta every frame saw.
    std::vector<float> RunSteps(const std::vector<uint32_t>& steps)
    {
        std::vector<float> deltas;
        clock.Advance(steps[0]);
        Run([&] {
            deltas.push_back(engine->Timer_GetDelta());
            if (deltas.size() == steps.size())
                return true;
            clock.Advance(steps[deltas.size()]);
            return false;
        });
        return deltas;
    }
};

TEST_F(EngineLoopTest, FrameDeltaIsTheMeasuredTimeAndAStallCountsAsOneShortStep)
{
    StartWindow();
    const std::vector<float> deltas = RunSteps({150, 250, 200, 201, 1, 16});
    const std::vector<float> expected = {0.15f, 0.01f, 0.2f, 0.01f, 0.001f, 0.016f};
    ASSERT_EQ(deltas.size(), expected.size());
    float sum = 0.0f;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(deltas[i], expected[i]) << "frame " << i;
        sum += expected[i];
    }
    EXPECT_NEAR(engine->Timer_GetTime(), sum, 1e-6);
}

TEST_F(EngineLoopTest, WithAFixedFrameRateAStallCountsAsOneFixedStepAndEarlyTicksWait)
{
    StartWindow();
    engine->System_SetStateInt(ENGINE_FPS, 50); // 20 ms per frame
    const int sleepsBefore = clock.sleeps;
    const std::vector<float> deltas = RunSteps({250, 10, 30});
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_FLOAT_EQ(deltas[0], 0.02f);
    // 10 ms is too early: the loop sleeps a millisecond at a time until the
    // frame time has passed (the last 3 ms it polls without sleeping).
    EXPECT_FLOAT_EQ(deltas[1], 0.02f);
    EXPECT_EQ(clock.sleeps - sleepsBefore, 7);
    EXPECT_FLOAT_EQ(deltas[2], 0.03f);
}

TEST_F(EngineLoopTest, FramesPerSecondIsCountedOverWindowsOfMoreThanASecond)
{
    StartWindow();
    std::vector<int> seen;
    clock.Advance(100);
    Run([&] {
        seen.push_back(engine->Timer_GetFPS());
        clock.Advance(100);
        return seen.size() == 23;
    });
    // Frames at 100..1000 ms fill the first window; the frame at 1100 ms
    // closes it (and is not counted); the next window closes at 2200 ms.
    for (size_t i = 0; i < seen.size(); ++i) {
        const int expected = i < 10 ? 0 : 10;
        EXPECT_EQ(seen[i], expected) << "frame " << i;
    }
}

TEST_F(EngineLoopTest, MessagesAreHandledBeforeTheFrameAndQuitEndsTheLoop)
{
    StartWindow();
    platform::WindowMessage key = Message(MessageType::KeyDown);
    key.key = ENGINE_KEY_A;
    key.character = 'a';
    key.modifiers = platform::kModShift | platform::kModNumLock;
    events.Push(key);
    platform::WindowMessage move = Message(MessageType::MouseMove);
    move.x = 12;
    move.y = 34;
    events.Push(move);

    std::vector<Engine_InputEvent> seen;
    int frames = 0;
    int renders = 0;
    g_renderFunction = [&] { return ++renders, false; };
    engine->System_SetStateFunc(ENGINE_RENDERFUNC, RenderThunk);
    clock.Advance(16);
    EXPECT_TRUE(Run([&] {
        ++frames;
        Engine_InputEvent event;
        while (engine->Input_GetEvent(&event))
            seen.push_back(event);
        EXPECT_TRUE(engine->Input_KeyDown(ENGINE_KEY_A));
        events.PostQuit();
        clock.Advance(16);
        return false;
    }));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(renders, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, ENGINE_INPUT_KEYDOWN);
    EXPECT_EQ(seen[0].key, ENGINE_KEY_A);
    EXPECT_EQ(seen[0].chr, 'a');
    EXPECT_EQ(seen[0].flags, ENGINE_INPUT_SHIFT | ENGINE_INPUT_NUMLOCK);
    EXPECT_EQ(seen[1].type, ENGINE_INPUT_MOUSEMOVE);
    EXPECT_FLOAT_EQ(seen[1].x, 12.0f);
    EXPECT_FLOAT_EQ(seen[1].y, 34.0f);
    // Leaving the loop clears the frame's input and the active flag.
    EXPECT_FALSE(engine->Input_KeyDown(ENGINE_KEY_A));
    EXPECT_FALSE(engine->System_IsActive());
}

TEST_F(EngineLoopTest, AnInactiveWindowSleepsWithoutFramesUntilItIsActiveAgain)
{
    StartWindow();
    engine->System_SetStateFunc(ENGINE_FOCUSLOSTFUNC, FocusLost);
    engine->System_SetStateFunc(ENGINE_FOCUSGAINFUNC, FocusGained);
    platform::WindowMessage deactivate = Message(MessageType::Activate);
    deactivate.active = false;
    events.Push(deactivate);
    clock.onSleep = [&] {
        if (clock.sleeps == 5) {
            platform::WindowMessage activate = Message(MessageType::Activate);
            activate.active = true;
            events.Push(activate);
        }
    };
    clock.Advance(10);
    int frames = 0;
    float delta = 0.0f;
    Run([&] {
        ++frames;
        delta = engine->Timer_GetDelta();
        return true;
    });
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(g_focusLost, 1);
    EXPECT_EQ(g_focusGained, 1);
    EXPECT_FLOAT_EQ(delta, 0.015f); // the frame saw the time spent asleep
}

TEST_F(EngineLoopTest, WithDontSuspendFramesRunWhileInactive)
{
    StartWindow();
    engine->System_SetStateBool(ENGINE_DONTSUSPEND, true);
    platform::WindowMessage deactivate = Message(MessageType::Activate);
    events.Push(deactivate);
    clock.Advance(10);
    int frames = 0;
    Run([&] {
        EXPECT_FALSE(engine->System_IsActive());
        clock.Advance(10);
        return ++frames == 3;
    });
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(EngineLoopTest, StartWithoutWindowOrFrameFunctionFails)
{
    g_frameFunction = [] { return true; };
    engine->System_SetStateFunc(ENGINE_FRAMEFUNC, FrameThunk);
    EXPECT_FALSE(engine->System_Start());
    EXPECT_STREQ(engine->System_GetErrorMessage(), "System_Start: System_Initiate wasn't called");

    StartWindow();
    engine->System_SetStateFunc(ENGINE_FRAMEFUNC, nullptr);
    EXPECT_FALSE(engine->System_Start());
    EXPECT_STREQ(engine->System_GetErrorMessage(), "System_Start: No frame function defined");
}

TEST_F(EngineLoopTest, ANestedStartKeepsTheEngineActiveUntilTheOutermostReturns)
{
    StartWindow();
    int frames = 0;
    bool activeAfterInner = false;
    clock.Advance(10);
    Run([&] {
        ++frames;
        clock.Advance(10);
        if (frames == 1) {
            engine->System_Start(); // frames 2 and 3 run inside
            activeAfterInner = engine->System_IsActive();
            return false;
        }
        return frames == 3 || frames == 5;
    });
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(activeAfterInner);
    EXPECT_FALSE(engine->System_IsActive());
}

TEST_F(EngineLoopTest, AFrameFunctionThatClearsItselfEndsTheLoop)
{
    StartWindow();
    clock.Advance(10);
    int frames = 0;
    EXPECT_TRUE(Run([&] {
        ++frames;
        clock.Advance(10);
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, nullptr);
        return false;
    }));
    EXPECT_EQ(frames, 1);
}

TEST_F(EngineLoopTest, TheReturnToFullScreenHappensASecondAfterActivation)
{
    StartWindow(true);
    engine->System_SetStateFunc(ENGINE_FOCUSGAINFUNC, FocusGained);
    engine->System_SetStateFunc(ENGINE_AFTERTOGGLEFUNC, AfterToggle);
    // The keyboard hook left full screen for the window switcher.
    engine->System_SetFullScreenReturnPending(true);
    engine->System_HandleActivation(true);
    EXPECT_FLOAT_EQ(engine->System_GetFullScreenReturnTime(), 1.0f);

    std::vector<bool> windowed;
    clock.Advance(150);
    Run([&] {
        windowed.push_back(engine->System_GetStateBool(ENGINE_WINDOWED));
        clock.Advance(150);
        return windowed.size() == 9;
    });
    // Frames 1..6 end at 0.9 s; frame 7 reaches 1.05 s and the toggle follows it.
    for (size_t i = 0; i < windowed.size(); ++i)
        EXPECT_EQ(windowed[i], i < 7) << "frame " << i;
    EXPECT_EQ(g_afterToggle, 1);
    EXPECT_FALSE(engine->System_IsFullScreenReturnPending());
    EXPECT_FLOAT_EQ(engine->System_GetFullScreenReturnTime(), -1.0f);
}

TEST_F(EngineLoopTest, LeavingBeforeTheReturnCancelsIt)
{
    StartWindow(true);
    engine->System_SetFullScreenReturnPending(true);
    engine->System_HandleActivation(true);
    engine->System_HandleActivation(false);
    EXPECT_FLOAT_EQ(engine->System_GetFullScreenReturnTime(), -1.0f);
    // Activation without a pending return sets no time.
    engine->System_SetFullScreenReturnPending(false);
    engine->System_HandleActivation(true);
    EXPECT_FLOAT_EQ(engine->System_GetFullScreenReturnTime(), -1.0f);
}

TEST_F(EngineLoopTest, InChildModeEachStartRunsOneFrameAndReadsNoMessages)
{
    auto parent = platform::Window::Create(platform::WindowSettings());
    ASSERT_NE(parent, nullptr);
    engine->System_SetStateHwnd(ENGINE_HWNDPARENT, parent.get());
    StartWindow(false);
    EXPECT_TRUE(engine->System_GetStateBool(ENGINE_WINDOWED)); // forced windowed
    events.Push(Message(MessageType::Quit));
    clock.Advance(10);
    int frames = 0;
    EXPECT_TRUE(Run([&] { return ++frames, false; }));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(events.messages.size(), 1u);
    engine->System_Shutdown();
}

// The adaptive delay: the running average follows the frame time, and the
// delay rounds it up to a whole frame rate.
TEST(AdaptiveDelayTest, Cases)
{
    struct Case {
        float average;
        uint32_t frame;
        uint32_t fixed;
        float averageAfter;
        uint32_t delay;
    };
    const Case cases[] = {
        {0.0f, 0, 0, 0.0f, 0},          // faster than 1000 frames a second: no delay
        {0.0f, 100, 0, 5.0f, 5},        // first frame: 5% of the way
        {20.0f, 40, 0, 28.0f, 28},      // much slower: 40% of the way (1000/(1000/28) = 28.57)
        {20.0f, 18, 0, 19.998f, 19},    // slightly faster: barely moves (1000/(1000/19) = 19.2)
        {17.0f, 17, 5, 17.0f, 12},      // the fixed frame time is already waited for
        {17.0f, 17, 30, 17.0f, 0},      // shorter than the fixed frame time: nothing extra
        {600.0f, 600, 0, 600.0f, 1000}, // between 1 and 2 frames a second: one frame a second
        {1500.0f, 2000, 0, 1700.0f, 1700}, // slower than a frame a second: no division by zero
    };
    for (const Case& c : cases) {
        float average = c.average;
        EXPECT_EQ(AdaptiveDelay(c.frame, average, c.fixed), c.delay)
            << "average " << c.average << " frame " << c.frame;
        EXPECT_NEAR(average, c.averageAfter, 1e-3);
    }
}

TEST_F(EngineLoopTest, AdaptiveDelayAddsToTheFrameTimeAndSwitchingItOffDropsIt)
{
    StartWindow();
    EXPECT_FALSE(engine->System_GetStateBool(ENGINE_ADAPTIVEDELAY)); // reads false by design
    clock.tickPerRead = 1; // every look at the clock takes a millisecond
    // The gap between the second and the third frame, after a slow first frame.
    auto gap = [&](bool adaptive) {
        engine->System_SetStateBool(ENGINE_ADAPTIVEDELAY, adaptive);
        std::vector<uint32_t> starts;
        Run([&] {
            starts.push_back(clock.now);
            if (starts.size() == 1)
                clock.Advance(100);
            return starts.size() == 3;
        });
        return starts[2] - starts[1];
    };
    const uint32_t plain = gap(false);
    const uint32_t delayed = gap(true);
    EXPECT_GE(delayed, plain + 3);
    EXPECT_EQ(gap(false), plain);
}

} // namespace

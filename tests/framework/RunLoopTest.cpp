/*
 * Drives the run loop with window messages queued through the fixture and a clock advanced by
 * hand, then calls Run or RunFrame. RecordingDelegate writes each callback into a journal and
 * copies events and tick deltas; its optional hooks let a test request a stop or post a quit in
 * the middle of a frame. Separate cases check how engine input events map to InputEvent types, and
 * how positions are divided by the current render context's scale.
 */
#include "tests/engine/EngineFixture.h"

#include "foundation/Pointer.h"
#include "framework/InputEvent.h"
#include "framework/RunLoop.h"
#include "framework/RunLoopDelegate.h"
#include "render/RenderContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::MessageType;
using Strings = std::vector<std::string>;

// Writes down every call; the handlers below may act on them.
class RecordingDelegate : public wf::RunLoopDelegate {
public:
    void HandleEvent(wf::RunLoop* loop, wf::InputEvent* event) override
    {
        // The journal entry holds the event's type number. The event itself is copied into a Seen,
        // so the test can inspect it after the callback returns.
        journal.push_back("event:" + std::to_string(event->GetType()));
        events.push_back(*event);
        if (onEvent)
            onEvent(loop, *event);
    }
    void RunLoopWillStart(wf::RunLoop*) override { journal.push_back("willStart"); }
    void RunLoopDidStop(wf::RunLoop*) override { journal.push_back("didStop"); }
    void RunLoopTick(wf::RunLoop* loop, float dt) override
    {
        journal.push_back("tick");
        deltas.push_back(dt);
        if (onTick)
            onTick(loop);
    }

    struct Seen {
        // Copies the type, key, character and position out of the event by value.
        Seen(const wf::InputEvent& e)
            : type(e.GetType()), key(e.GetKey()), character(e.GetChar()), position(e.GetPosition())
        {
        }
        int type, key, character;
        ph::Vector<float> position;
    };

    Strings journal;
    std::vector<Seen> events;
    std::vector<float> deltas;
    std::function<void(wf::RunLoop*, const wf::InputEvent&)> onEvent;
    std::function<void(wf::RunLoop*)> onTick;
};

class RunLoopTest : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        StartWindow();
        loop = new wf::RunLoop;
        loop->Release(); // the pointer's reference is the only one
        loop->SetDelegate(&delegate);
    }

    // Queues one window message of the given type with its key, position and character. The loop
    // reads it on its next frame.
    void PushMessage(MessageType type, int key, int x = 0, int y = 0, int character = 0)
    {
        platform::WindowMessage message = Message(type);
        message.key = key;
        message.x = x;
        message.y = y;
        message.character = character;
        events.Push(message);
    }

    RecordingDelegate delegate;
    ph::Pointer<wf::RunLoop> loop;
};

TEST_F(RunLoopTest, AFrameTicksThenDeliversTheQueuedEventsAndAStopEndsTheNextFrame)
{
    PushMessage(MessageType::KeyDown, ENGINE_KEY_A, 0, 0, 'a');
    PushMessage(MessageType::ButtonDown, platform::kButtonMiddle, 5, 6);
    PushMessage(MessageType::ButtonDown, platform::kButtonLeft, 7, 8);
    PushMessage(MessageType::MouseMove, 0, 20, 30);
    // Advancing the clock before Run makes the first tick measure 0.016 s. The tick hook advances
    // it again, so every later frame also measures 16 ms.
    clock.Advance(16);
    delegate.onTick = [&](wf::RunLoop*) { clock.Advance(16); };
    // During delivery, Current is the running loop. The stop is requested at the key-down event,
    // the first one in the queue.
    delegate.onEvent = [&](wf::RunLoop* running, const wf::InputEvent& event) {
        EXPECT_EQ(wf::RunLoop::Current(), running);
        if (event.GetType() == wf::kInputKeyDown)
            running->RequestStop(); // the rest of the frame still runs
    };

    loop->Run();

    // One tick comes first, then all four queued events in queue order, even though a stop was
    // requested at the first. The stop is honoured before the next frame's tick, so didStop
    // follows directly.
    EXPECT_EQ(delegate.journal, (Strings{"willStart", "tick", "event:7", "event:0", "event:1",
                                         "event:5", "didStop"}));
    EXPECT_FLOAT_EQ(delegate.deltas.at(0), 0.016f);
    EXPECT_EQ(delegate.events[0].key, ENGINE_KEY_A);
    EXPECT_EQ(delegate.events[0].character, 'a');
    EXPECT_EQ(delegate.events[1].key, ENGINE_KEY_MBUTTON);
    EXPECT_FLOAT_EQ(delegate.events[3].position.x, 20.0f);
    EXPECT_FALSE(loop->IsRunning());
    // After Run returns, the stop request is cleared, Current is reset to null, and the loop is
    // held only by the test's pointer again.
    EXPECT_FALSE(loop->IsStopRequested());
    EXPECT_EQ(wf::RunLoop::Current(), nullptr);
    EXPECT_EQ(loop->GetRefCount(), 1);
}

TEST_F(RunLoopTest, ClosingTheWindowEndsRunWithoutAStopButLeavesNoStaleLoop)
{
    clock.Advance(16);
    int ticks = 0;
    delegate.onTick = [&](wf::RunLoop*) {
        // The quit is posted on the second tick. Run then ends without a stop request, which is
        // why the journal has no didStop entry.
        if (++ticks == 2)
            events.PostQuit();
        clock.Advance(16);
    };
    loop->Run();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(delegate.journal, (Strings{"willStart", "tick", "tick"}));
    EXPECT_EQ(wf::RunLoop::Current(), nullptr);
    EXPECT_FALSE(loop->IsRunning());
}

TEST_F(RunLoopTest, EventsAreDrainedEvenWithoutADelegate)
{
    // With no delegate, RunFrame still empties the engine's queue. It returns false while no stop
    // is requested and true once one is.
    loop->SetDelegate(nullptr);
    engine->Input_BuildEvent(ENGINE_KEY_A, ENGINE_INPUT_KEYDOWN, 30, 0, -1, -1, 'a');
    EXPECT_FALSE(loop->RunFrame());
    Engine_InputEvent left;
    EXPECT_FALSE(engine->Input_GetEvent(&left));

    loop->RequestStop();
    EXPECT_TRUE(loop->RunFrame());
}

TEST_F(RunLoopTest, InputEventsTakeTheirTypeFromTheEngineEventAndTheScreenScale)
{
    // Only left and right buttons get their own down and up types. The middle button and unknown
    // engine types such as 0 and 42 map to kInputOther.
    const struct {
        int engineType, key, type;
    } cases[] = {
        {ENGINE_INPUT_KEYDOWN, ENGINE_KEY_A, wf::kInputKeyDown},
        {ENGINE_INPUT_KEYUP, ENGINE_KEY_A, wf::kInputKeyUp},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_LBUTTON, wf::kInputLeftMouseDown},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_RBUTTON, wf::kInputRightMouseDown},
        {ENGINE_INPUT_MBUTTONDOWN, ENGINE_KEY_MBUTTON, wf::kInputOther},
        {ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_LBUTTON, wf::kInputLeftMouseUp},
        {ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_RBUTTON, wf::kInputRightMouseUp},
        {ENGINE_INPUT_MBUTTONUP, ENGINE_KEY_MBUTTON, wf::kInputOther},
        {ENGINE_INPUT_MOUSEMOVE, 0, wf::kInputMouseMove},
        {ENGINE_INPUT_MOUSEWHEEL, 0, wf::kInputWheel},
        {0, 0, wf::kInputOther},
        {42, 0, wf::kInputOther},
    };
    for (const auto& c : cases) {
        Engine_InputEvent e{};
        e.type = c.engineType;
        e.key = c.key;
        EXPECT_EQ(wf::InputEvent(e).GetType(), c.type) << c.engineType << "/" << c.key;
    }

    Engine_InputEvent e{};
    e.type = ENGINE_INPUT_MOUSEWHEEL;
    e.x = 200;
    e.y = 100;
    e.wheel = -2;
    e.flags = ENGINE_INPUT_SHIFT;
    e.chr = 0;
    EXPECT_FLOAT_EQ(wf::InputEvent(e).GetX(), 200.0f); // no render context yet: unscaled
    {
        // The context exists only inside this block. With a scale of 2, positions are halved: 200
        // becomes 100 and 100 becomes 50.
        pr::RenderContext context;
        context.SetScale(ph::Vector<float>(2, 2));
        const wf::InputEvent scaled(e);
        EXPECT_FLOAT_EQ(scaled.GetX(), 100.0f);
        EXPECT_FLOAT_EQ(scaled.GetY(), 50.0f);
        EXPECT_EQ(scaled.GetWheel(), -2);
        EXPECT_EQ(scaled.GetFlags(), ENGINE_INPUT_SHIFT);
        EXPECT_EQ(scaled.GetRefCount(), 1);

        // A collapsed window gives a zero scale; positions stay finite.
        context.SetScale(ph::Vector<float>(0, 0.5f));
        // A zero x scale leaves x unscaled at 200. The y scale of 0.5 still applies, so 100
        // divided by 0.5 gives 200.
        const wf::InputEvent collapsed(e);
        EXPECT_FLOAT_EQ(collapsed.GetX(), 200.0f);
        EXPECT_FLOAT_EQ(collapsed.GetY(), 200.0f);
    }
}

TEST_F(RunLoopTest, ScaledMousePositionsReachTheDelegate)
{
    pr::RenderContext context;
    context.SetScale(ph::Vector<float>(2, 2));
    PushMessage(MessageType::MouseMove, 0, 200, 100);
    clock.Advance(16);
    // The stop is requested from the tick, so that frame still delivers the queued move before Run
    // ends.
    delegate.onTick = [&](wf::RunLoop* running) {
        running->RequestStop();
        clock.Advance(16);
    };
    loop->Run();
    ASSERT_EQ(delegate.events.size(), 1u);
    // The event that reaches the delegate carries positions already divided by the scale of 2.
    EXPECT_FLOAT_EQ(delegate.events[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(delegate.events[0].position.y, 50.0f);
}

} // namespace

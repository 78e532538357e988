// Input through a running application: hover tracking, the responder chain
// for mouse buttons and keys, mouse tracking, the cursor modes and the
// frame's script garbage collection.
#include "RunningApplicationSupport.h"

#include "framework/MouseTracking.h"
#include "framework/script/ScriptHandler.h"
#include "tests/foundation/ScriptTestUtil.h"

#include <luabind/object.hpp>

namespace apptest {
namespace {

using platform::MessageType;

class ApplicationInputTest : public RunningApplicationTest {
protected:
    // Starts windowed with the mouse where nothing covers it.
    void StartWithMouseAside()
    {
        // The mouse rests at (10, 10), which none of the boxes in these tests cover.
        Start();
        PushMouse(MessageType::MouseMove, 10, 10);
    }
};

TEST_F(ApplicationInputTest, HoverTrackingSendsEnteredAndExitedToTheTopmostElement)
{
    RunIsolated([&] {
        StartWithMouseAside();
        AddBox("A", 100, 100, 200, 200, 0);
        // A covers x 100 to 300 and B covers 250 to 450. Frame 1 gives entered:A and moved:A.
        // Frame 2 falls in both, so A exits and B enters and moves. Frame 3 moves on B. In frame 6
        // B leaves, so the tick sends exited:B and entered:A without a mouse event.
        BoxElement* b = AddBox("B", 250, 100, 200, 200, 1); // in front where they overlap
        RunFrames(7, [&](int frame) {
            switch (frame) {
            case 1: PushMouse(MessageType::MouseMove, 150, 150); break; // A only
            case 2: PushMouse(MessageType::MouseMove, 275, 150); break; // both: B is in front
            case 3: PushMouse(MessageType::MouseMove, 280, 150); break; // still B
            case 6: b->MoveTo(600, 100); break;                         // B leaves the resting mouse
            default: break;
            }
        });
        // The tick sees the new position first; the move event then reaches the
        // element already hovered. Frames 4 to 6 bring nothing new; the moved
        // element is noticed by the tick without any mouse event.
        EXPECT_EQ(journal, (Journal{"entered:A", "moved:A", "exited:A", "entered:B", "moved:B",
                                    "moved:B", "exited:B", "entered:A"}));
    });
}

TEST_F(ApplicationInputTest, AMoveOntoAnotherElementSendsNoMouseMovedToIt)
{
    RunIsolated([&] {
        StartWithMouseAside();
        AddBox("A", 100, 100, 200, 200, 0);
        BoxElement* b = AddBox("B", 600, 100, 100, 100, 1);
        RunFrames(3, [&](int frame) {
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, 150, 150);
            } else if (frame == 2) {
                // Next frame: the tick still finds A, then B arrives under the
                // mouse, then the move event finds B.
                PushMouse(MessageType::MouseMove, 151, 150);
            } else if (frame == 3) {
                // B arrives under the mouse at (151, 150). The expected journal ends with exited:A
                // and entered:B, with no moved entry for the second move.
                b->MoveTo(140, 140);
            }
        });
        EXPECT_EQ(journal, (Journal{"entered:A", "moved:A", "exited:A", "entered:B"}));
    });
}

TEST_F(ApplicationInputTest, MouseButtonsAndTheWheelGoToTheHoveredElement)
{
    RunIsolated([&] {
        StartWithMouseAside();
        AddBox("A", 100, 100, 200, 200);
        RunFrames(3, [&](int frame) {
            if (frame == 1)
                PushMouse(MessageType::MouseMove, 150, 150);
            if (frame == 2) {
                PushMouse(MessageType::ButtonDown, 150, 150, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 150, 150, platform::kButtonLeft);
                PushMouse(MessageType::ButtonDown, 150, 150, platform::kButtonRight);
                PushMouse(MessageType::ButtonUp, 150, 150, platform::kButtonRight);
                // The middle button is ignored and leaves no entry. The left and right buttons log
                // down/up and rightdown/rightup.
                PushMouse(MessageType::ButtonDown, 150, 150, platform::kButtonMiddle); // ignored
                platform::WindowMessage wheel = Message(MessageType::MouseWheel);
                wheel.x = 150;
                wheel.y = 150;
                // One wheel step reaches the hovered element as wheel:A.
                wheel.wheelSteps = -1;
                events.Push(wheel);
            }
        });
        EXPECT_EQ(journal, (Journal{"entered:A", "moved:A", "down:A", "up:A", "rightdown:A",
                                    "rightup:A", "wheel:A"}));
    });
}

// elementTakes and nextTakes say whether the box and the next responder accept the click; expected
// lists only the "down:" entries.
struct ChainCase {
    const char* name;
    bool elementTakes;
    bool nextTakes;
    Journal expected;
};

class ResponderChainTest : public ApplicationInputTest,
                           public testing::WithParamInterface<ChainCase> {};

// The element is linked on as the top screen is: to a responder whose next is
// the application.
TEST_P(ResponderChainTest, AClickPassesDownTheChainWhileDeclined)
{
    RunIsolated([&] {
        StartWithMouseAside();
        BoxElement* a = AddBox("A", 100, 100, 200, 200);
        // takesButtons decides whether the box accepts the click or passes it on.
        a->takesButtons = GetParam().elementTakes;
        RecordingResponder next("next", &journal);
        next.takes = GetParam().nextTakes;
        next.SetNextResponder(application.get());
        a->SetNextResponder(&next);
        PushMouse(MessageType::MouseMove, 150, 150);
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                PushMouse(MessageType::ButtonDown, 150, 150, platform::kButtonLeft);
        });
        // Only "down:" entries are kept, so the hover entries do not affect the comparison.
        Journal clicks;
        for (const std::string& entry : journal) {
            if (entry.compare(0, 5, "down:") == 0)
                clicks.push_back(entry);
        }
        EXPECT_EQ(clicks, GetParam().expected);
        // Unlinks before the recorder on the lambda's stack is destroyed, so the box is no longer
        // linked to it.
        a->SetNextResponder(nullptr);
    });
}

// When nobody takes the click, it still ends at next with no further entry, so the result matches
// NextTakes.
INSTANTIATE_TEST_SUITE_P(
    Chains, ResponderChainTest,
    testing::Values(ChainCase{"ElementTakes", true, false, {"down:A"}},
                    ChainCase{"NextTakes", false, true, {"down:A", "down:next"}},
                    ChainCase{"NobodyTakes", false, false, {"down:A", "down:next"}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST_F(ApplicationInputTest, ADeclinedClickNeverClimbsToTheParent)
{
    RunIsolated([&] {
        StartWithMouseAside();
        BoxElement* parent = AddBox("parent", 100, 100, 300, 300);
        ph::Pointer<BoxElement> child(new BoxElement("child", &journal, 150, 150, 50, 50));
        child->Release();
        parent->Add(child.Get());
        // The parent would take the click, but the declined click must not reach it: clicks follow
        // the responder chain, not the element tree.
        parent->takesButtons = true;
        RunFrames(2, [&](int frame) {
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, 160, 160);
                PushMouse(MessageType::ButtonDown, 160, 160, platform::kButtonLeft);
            }
        });
        EXPECT_EQ(journal, (Journal{"entered:child", "moved:child", "down:child"}));
    });
}

TEST_F(ApplicationInputTest, AClickOnNothingReachesTheApplicationAndStops)
{
    RunIsolated([&] {
        StartWithMouseAside();
        AddBox("A", 100, 100, 200, 200);
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                PushMouse(MessageType::ButtonDown, 500, 500, platform::kButtonLeft);
        });
        // A click at (500, 500) misses A, leaves nothing hovered and logs nothing.
        EXPECT_EQ(application->GetHoveredElement(), nullptr);
        EXPECT_TRUE(journal.empty());
    });
}

TEST_F(ApplicationInputTest, KeysGoToTheKeyResponderAndOnToTheApplication)
{
    RunIsolated([&] {
        StartWithMouseAside();
        // Without a console the application takes every key itself.
        EXPECT_EQ(application->GetKeyResponder(), static_cast<wf::Responder*>(application.get()));

        RecordingResponder screen("screen", &journal);
        screen.SetNextResponder(application.get());
        // The recorder is linked to the application, as a top screen is, and receives keys first.
        application->SetKeyResponder(&screen);
        BoxElement* hovered = AddBox("A", 0, 0, 1024, 768);
        // takesKeys is set on the hovered box to show that hovering alone routes no keys to it.
        hovered->takesKeys = true;
        RunFrames(2, [&](int frame) {
            if (frame == 1) {
                PushKey(MessageType::KeyDown, ENGINE_KEY_A);
                PushKey(MessageType::KeyUp, ENGINE_KEY_A);
            }
        });
        // The hovered element never sees keys; the key-up declined by the
        // recorder (it has no key-up) goes on quietly.
        EXPECT_EQ(journal, (Journal{"entered:A", "moved:A", "keydown:screen"}));
        // The application is restored as key responder before the stack recorder is destroyed.
        application->SetKeyResponder(application.get());
    });
}

// --- Mouse tracking ----------------------------------------------------------

class RecordingMouseHandler : public wf::InvocationArg<ph::Vector<float>> {
public:
    RecordingMouseHandler(const std::string& name, Journal* journal) : name_(name), journal_(journal)
    {
    }
    void Invoke(ph::Vector<float> point) override
    {
        // Coordinates are cut to int before being logged.
        journal_->push_back(name_ + ":" + std::to_string(int(point.x)) + "," +
                            std::to_string(int(point.y)));
        if (onInvoke)
            onInvoke();
    }
    // onInvoke, when set, runs inside the call, so a test can act from within a handler.
    std::function<void()> onInvoke;

private:
    std::string name_;
    Journal* journal_;
};

class MouseTrackingTest : public ApplicationInputTest {
protected:
    void SetUp() override
    {
        ApplicationInputTest::SetUp();
        // new followed by Release leaves the ph::Pointer holding the only reference.
        move = new RecordingMouseHandler("move", &journal);
        move->Release();
        end = new RecordingMouseHandler("end", &journal);
        end->Release();
    }
    ph::Pointer<RecordingMouseHandler> move;
    ph::Pointer<RecordingMouseHandler> end;
};

TEST_F(MouseTrackingTest, MovesGoToTheHandlerAndReleasingTheButtonEndsIt)
{
    RunIsolated([&] {
        StartWithMouseAside();
        AddBox("A", 0, 0, 1024, 768);
        RunFrames(4, [&](int frame) {
            if (frame == 1) {
                journal.clear();
                // Holding the left button marks it as pressed for the tracking.
                events.held.insert(ENGINE_KEY_LBUTTON);
                // Tracking calls move at once with the current mouse. The second TrackMouse, made
                // while already tracking, changes nothing.
                application->TrackMouse(move.Get(), end.Get());
                application->TrackMouse(end.Get(), move.Get()); // already tracking: ignored
                PushMouse(MessageType::MouseMove, 40, 50);
                PushMouse(MessageType::ButtonDown, 40, 50, platform::kButtonRight);
                PushMouse(MessageType::MouseMove, 60, 70);
            } else if (frame == 2) {
                EXPECT_TRUE(application->IsTrackingMouse());
                // The left button-up ends the tracking, and end receives the last position, (60,
                // 70).
                PushMouse(MessageType::ButtonUp, 60, 70, platform::kButtonLeft);
            } else if (frame == 4) {
                EXPECT_FALSE(application->IsTrackingMouse());
                events.held.clear();
            }
        });
        // Started at the mouse (10, 10), where the frame's first move event also
        // was; no element saw the moves or the click, and no hover tracking ran.
        EXPECT_EQ(journal,
                  (Journal{"move:10,10", "move:10,10", "move:40,50", "move:60,70", "end:60,70"}));
    });
}

TEST_F(MouseTrackingTest, AButtonReleasedOutsideTheWindowEndsTrackingAtTheNextEvent)
{
    RunIsolated([&] {
        StartWithMouseAside();
        RunFrames(3, [&](int frame) {
            if (frame == 1) {
                events.held.insert(ENGINE_KEY_LBUTTON);
                application->TrackMouse(move.Get(), end.Get());
            } else if (frame == 2) {
                // No button-up arrives. The next event finds the button no longer held and ends
                // the tracking at that event's position.
                events.held.clear(); // no button-up reaches the window
                PushMouse(MessageType::MouseMove, 300, 200);
            }
        });
        // The frame's tick had already read the new position.
        EXPECT_EQ(journal, (Journal{"move:10,10", "move:10,10", "end:300,200"}));
        EXPECT_FALSE(application->IsTrackingMouse());
    });
}

TEST_F(MouseTrackingTest, AnEndHandlerThatStopsTrackingAgainEndsItOnce)
{
    RunIsolated([&] {
        StartWithMouseAside();
        // The end handler calls StopMouseTracking again while tracking is already ending; the
        // journal shows end only once.
        end->onInvoke = [&] { application->StopMouseTracking(); };
        application->TrackMouse(move.Get(), end.Get());
        application->StopMouseTracking();
        EXPECT_FALSE(application->IsTrackingMouse());
        // No frame has read the mouse yet.
        EXPECT_EQ(journal, (Journal{"move:0,0", "end:0,0"}));
    });
}

// An object that tracks the mouse for itself holds the tracking; its going
// ends that tracking without the end handler, and never someone else's.
TEST_F(MouseTrackingTest, AHeldTrackingEndsWithItsHolderAndOnlyItsOwn)
{
    RunIsolated([&] {
        StartWithMouseAside();
        {
            // Only one tracking can run at a time, so the second Start fails. Leaving the scope
            // ends the held tracking without calling end, which is why only move:0,0 is logged.
            wf::MouseTracking held;
            EXPECT_TRUE(held.Start(move.Get(), end.Get()));
            EXPECT_TRUE(held.IsRunning());
            wf::MouseTracking second;
            EXPECT_FALSE(second.Start(end.Get(), move.Get())); // already tracking
        }
        EXPECT_FALSE(application->IsTrackingMouse());
        EXPECT_EQ(journal, (Journal{"move:0,0"}));

        wf::MouseTracking earlier;
        EXPECT_TRUE(earlier.Start(move.Get(), end.Get()));
        application->StopMouseTracking();
        application->TrackMouse(move.Get(), end.Get());
        // earlier's tracking was already stopped, so Cancel must not end the newer tracking the
        // application started.
        earlier.Cancel();
        EXPECT_FALSE(earlier.IsRunning());
        EXPECT_TRUE(application->IsTrackingMouse());
        application->StopMouseTracking();
    });
}

// Notes which script state was open when it was released.
class StateWitness : public wf::InvocationArg<ph::Vector<float>> {
public:
    explicit StateWitness(lua_State** stateAtRelease) : stateAtRelease_(stateAtRelease) {}
    // The destructor records the engine's state at the moment the witness is released.
    ~StateWitness() override { *stateAtRelease_ = wf::ScriptEngine::Instance().GetState(); }

private:
    lua_State** stateAtRelease_;
};

// Script handlers hold Lua values, which must be let go while their state
// is open (releasing one later writes into the freed state).
TEST_F(MouseTrackingTest, HandlersHeldAtExitAreReleasedBeforeTheScriptsClose)
{
    RunIsolated([&] {
        StartWithMouseAside();
        lua_State* const open = wf::ScriptEngine::Instance().GetState();
        lua_State* atRelease = nullptr;
        ph::Pointer<StateWitness> witness(new StateWitness(&atRelease));
        witness->Release();
        application->TrackMouse(witness.Get(), witness.Get());
        // After Reset, only the application's tracking holds the witness.
        witness.Reset();
        application.reset(); // still tracking
        // Destroying the application while it still tracks must release the handlers while the
        // script state that was open at the start is still the engine's state.
        EXPECT_EQ(atRelease, open);
    });
}

TEST_F(MouseTrackingTest, ScriptHandlersReceiveTheMouseAsAPoint)
{
    RunIsolated([&] {
        StartWithMouseAside();
        ASSERT_TRUE(wf::ScriptEngine::Instance().DoString(
            "Tracker = {}\n"
            "function Tracker:onMove(point) self.x = point.x end\n"
            "function Tracker:onEnd(point) end\n"));
        lua_State* L = wf::ScriptEngine::Instance().GetState();
        luabind::object tracker = luabind::globals(L)["Tracker"];
        application->TrackMouse(
            wf::MakeMethodInvocationArg<ph::Vector<float>>("onMove", tracker).Get(),
            wf::MakeMethodInvocationArg<ph::Vector<float>>("onEnd", tracker).Get());
        // TrackMouse called onMove at once with the unread mouse, (0, 0).
        EXPECT_EQ(luabind::object_cast<float>(tracker["x"]), 0.0f);
        // The Lua reference is dropped here, inside the run, while its state is still open.
        tracker = luabind::object();
    });
}

// --- Cursor modes ------------------------------------------------------------

struct ModeCase {
    int mode;
    // hideMouse says whether the engine's hide-mouse state should be set for that mode.
    bool hideMouse;
};

class CursorModeTest : public ApplicationInputTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(CursorModeTest, EachModeSetsTheHiddenMouseState)
{
    RunIsolated([&] {
        StartWithMouseAside();
        application->SetCursorDisplayMode(GetParam().mode);
        EXPECT_EQ(application->GetCursorDisplayMode(), GetParam().mode);
        // Modes 0 and 1 hide the system mouse and modes 3 and 4 show it; any other value is stored
        // without changing it.
        EXPECT_EQ(engine->System_GetStateBool(ENGINE_HIDEMOUSE), GetParam().hideMouse);
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, CursorModeTest,
                         testing::Values(ModeCase{0, true}, ModeCase{1, true}, ModeCase{3, false},
                                         ModeCase{4, false},
                                         // Outside 0 to 4 (any number a script
                                         // passes): only stored.
                                         ModeCase{7, false}, ModeCase{99, false},
                                         ModeCase{-1, false}),
                         [](const testing::TestParamInfo<ModeCase>& info) {
                             const int mode = info.param.mode;
                             // Test names cannot contain '-', so -1 becomes ModeMinus1.
                             return mode < 0 ? "ModeMinus" + std::to_string(-mode)
                                             : "Mode" + std::to_string(mode);
                         });

TEST_F(ApplicationInputTest, TheFrameworkStartsInModeTwoWithTheMouseShown)
{
    RunIsolated([&] {
        StartWithMouseAside();
        EXPECT_EQ(application->GetCursorDisplayMode(), wf::kCursorArrow);
        EXPECT_FALSE(engine->System_GetStateBool(ENGINE_HIDEMOUSE));
        EXPECT_TRUE(application->GetCursorVisible());
    });
}

TEST_F(ApplicationInputTest, AnAutohiddenCursorComesBackWithTheNextEvent)
{
    RunIsolated([&] {
        StartWithMouseAside();
        application->SetCursorDisplayMode(wf::kCursorSprite);
        // From sprite mode, autohide hides the cursor and the system mouse. The mouse event in
        // frame 1 brings the sprite mode back after that frame.
        application->autohideCursor();
        EXPECT_EQ(application->GetCursorDisplayMode(), wf::kCursorHidden);
        EXPECT_TRUE(engine->System_GetStateBool(ENGINE_HIDEMOUSE));
        RunFrames(2, [&](int frame) {
            if (frame == 1) {
                EXPECT_EQ(application->GetCursorDisplayMode(), wf::kCursorHidden);
                PushMouse(MessageType::MouseMove, 20, 20);
            }
        });
        EXPECT_EQ(application->GetCursorDisplayMode(), wf::kCursorSprite);

        // Hidden by the script itself: nothing to restore.
        application->SetCursorDisplayMode(wf::kCursorHidden);
        // The mode was already hidden before autohide, so a later event has nothing to restore.
        application->autohideCursor();
        RunFrames(2, [&](int frame) {
            if (frame == 1)
                PushMouse(MessageType::MouseMove, 30, 30);
        });
        EXPECT_EQ(application->GetCursorDisplayMode(), wf::kCursorHidden);
    });
}

// --- Script garbage ----------------------------------------------------------

TEST_F(ApplicationInputTest, EveryFrameCollectsTheScriptsGarbage)
{
    RunIsolated([&] {
        StartWithMouseAside();
        // collectgarbage('stop') stops Lua's automatic collection, so only the frame's full
        // collection can run the __gc handler.
        ASSERT_TRUE(wf::ScriptEngine::Instance().DoString(
            "collectgarbage('stop')\n" // only the frame's full collection runs
            "COLLECTED = 0\n"
            "function MakeGarbage()\n"
            "  setmetatable({}, {__gc = function() COLLECTED = COLLECTED + 1 end})\n"
            "end\n"));
        int collectedBefore = -1;
        RunFrames(2, [&](int frame) {
            if (frame == 1) {
                wf::ScriptEngine::Instance().DoString("MakeGarbage()");
                lua_State* L = wf::ScriptEngine::Instance().GetState();
                lua_getglobal(L, "COLLECTED");
                // The count is read during frame 1, before that frame's collection, so it must
                // still be 0; after the frame it is 1.
                collectedBefore = static_cast<int>(lua_tointeger(L, -1));
                lua_pop(L, 1);
            }
        });
        EXPECT_EQ(collectedBefore, 0);
        EXPECT_EQ(test::GlobalText("COLLECTED"), "1");
    });
}

} // namespace
} // namespace apptest

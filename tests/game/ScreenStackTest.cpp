/*
 * Checks gf::ScreenStack through RecordingScreen screens, which write entries such as "load:b",
 * "leave:a" and "deleted:a" into one shared journal, so the tests can see which calls reached each
 * screen and in what order. The fixture makes a root composite for the scene, a stack that puts
 * its screens under that root, and a pool that lives for the whole test. Several tests drop the
 * test's own reference to a screen and let a pool drain, so that the stack's entry is the last
 * reference left; this is how they exercise destruction, links and deletion. Frames drives the
 * scene's updates.
 */
#include "game/screens/ScreenStack.h"

#include "foundation/AutoreleasePool.h"
#include "framework/CompositeObject.h"
#include "framework/SpriteElement.h"
#include "tests/game/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using screentest::Journal;
using screentest::Make;
using screentest::RecordingScreen;

class ScreenStackTest : public ::testing::Test {
protected:
    // The name is used both in journal entries and as the screen's name in the scene
    // (GetChildByName("a") finds it).
    ph::Pointer<RecordingScreen> NewScreen(const std::string& name)
    {
        return Make<RecordingScreen>(name, &journal);
    }

    // Scans only the root's direct children. This tells whether a screen is in the scene, which is
    // not the same as being on the stack: popping leaves a screen in the scene, while Clear takes
    // it out.
    bool IsChildOfRoot(const gf::Screen* screen) const
    {
        for (unsigned i = 0; i < root->GetChildCount(); ++i) {
            if (root->GetChildAt(i) == screen)
                return true;
        }
        return false;
    }

    // Destroys the screen in a pool of its own, as a script does in a frame,
    // and drops the test's reference: the stack's entry is the last one.
    void DestroyInAFrame(ph::Pointer<RecordingScreen>& screen)
    {
        {
            ph::AutoreleasePool framePool;
            screen->Destroy();
        }
        screen.Reset();
    }

    // Frames of the scene below the root, each in its own pool.
    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            // Each frame's pool drains at the end of its own iteration, so references autoreleased
            // during an update go between frames and not at the end of the test.
            ph::AutoreleasePool framePool;
            root->update(dt);
        }
    }

    // Members are destroyed in reverse order, so the journal outlives the stack, the root and the
    // pool, and screens that die while the fixture is torn down can still write into it.
    Journal journal;
    ph::AutoreleasePool pool;
    ph::Pointer<wf::CompositeObject> root = Make<wf::CompositeObject>();
    ph::Pointer<gf::ScreenStack> stack = Make<gf::ScreenStack>(root.Get());
};

TEST_F(ScreenStackTest, PushPausesTheTopStacksAboveItAndPopResumesIt)
{
    // Each screen writes into the fixture's journal under its own name.
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    a->SetZ(4);
    stack->Push(a.Get());
    stack->Push(b.Get());

    EXPECT_TRUE(a->IsPaused());
    EXPECT_FALSE(b->IsPaused());
    // The top a has z 4, so b, pushed with z 0, is placed at 4 + 1 = 5.
    EXPECT_EQ(b->GetZ(), 5) << "a screen with z 0 goes above the top";
    EXPECT_EQ(stack->Top(), b.Get());
    EXPECT_EQ(b->ScreenStackLink(), stack.Get());
    EXPECT_TRUE(IsChildOfRoot(a.Get()));
    EXPECT_TRUE(IsChildOfRoot(b.Get()));

    stack->Pop();
    EXPECT_EQ(stack->Top(), a.Get());
    EXPECT_FALSE(a->IsPaused());
    EXPECT_EQ(b->ScreenStackLink(), nullptr);
    EXPECT_TRUE(IsChildOfRoot(b.Get())) << "popping leaves the screen in the scene";
}

TEST_F(ScreenStackTest, PushPauseWithoutStopLeavesTheTopRunningAndOwnZStays)
{
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    b->SetZ(-3);
    stack->Push(a.Get());
    // With false as the second argument, a stays unpaused, and b keeps its nonzero z of -3.
    stack->PushPause(b.Get(), false);
    EXPECT_FALSE(a->IsPaused());
    EXPECT_EQ(b->GetZ(), -3);
    EXPECT_EQ(a->GetZ(), 0) << "the first screen keeps z 0";
}

TEST_F(ScreenStackTest, LoadRunsUntilItSucceedsOnceAndAFailedLoadChangesNothing)
{
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    stack->Push(a.Get());
    // A load that fails makes the push do nothing: a stays on top and unpaused, and b is not added
    // to the scene.
    b->loadAnswer = false;
    stack->Push(b.Get());
    EXPECT_EQ(stack->Top(), a.Get());
    EXPECT_FALSE(a->IsPaused());
    EXPECT_FALSE(IsChildOfRoot(b.Get()));
    EXPECT_FALSE(b->IsLoaded());

    b->loadAnswer = true;
    stack->Push(b.Get());
    EXPECT_EQ(stack->Top(), b.Get());
    stack->Pop();
    // b is already loaded, so this push records no third "load:b".
    stack->Push(b.Get());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "load:b"), 2)
        << "one failed and one successful load; the third push loads nothing";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "load:a"), 1);
}

TEST_F(ScreenStackTest, PoppingAScreenBelowTheTopRemovesEveryEntryAndResumesNothing)
{
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    auto c = NewScreen("c");
    stack->Push(a.Get());
    stack->Push(b.Get());
    stack->Push(a.Get());
    stack->Push(c.Get());
    // a is on the stack twice, and both entries go: 4 entries drop to 2, b and c. c stays on top,
    // so b is not resumed.
    stack->PopScreen(a.Get());
    EXPECT_EQ(stack->GetCount(), 2u);
    EXPECT_FALSE(stack->Contains(a.Get()));
    EXPECT_EQ(stack->Top(), c.Get());
    EXPECT_TRUE(b->IsPaused());
    stack->Pop();
    EXPECT_EQ(stack->Top(), b.Get());
    EXPECT_FALSE(b->IsPaused());
}

TEST_F(ScreenStackTest, ClearLeavesFromTheTopDownAndTakesScreensOutOfTheScene)
{
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    stack->Push(a.Get());
    stack->Push(b.Get());
    journal.clear();
    stack->Clear();
    // Clear makes each screen leave, starting at the top and going down.
    EXPECT_EQ(journal, (Journal{"leave:b", "leave:a"}));
    EXPECT_EQ(stack->Top(), nullptr);
    EXPECT_FALSE(IsChildOfRoot(a.Get()));
    EXPECT_FALSE(IsChildOfRoot(b.Get()));
    EXPECT_EQ(a->ScreenStackLink(), nullptr);
    EXPECT_TRUE(a->IsPaused()) << "nothing is resumed";

    // An empty stack has nothing to clear, stop or pop.
    stack->Clear();
    stack->stopAllScreens(true);
    stack->Pop();
    // The journal still holds only the two leave entries, so these calls on an empty stack reached
    // no screen.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ScreenStackTest, StopAllScreensStopsAndResumesEveryScreen)
{
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    stack->Push(a.Get());
    stack->Push(b.Get());
    stack->stopAllScreens(true);
    EXPECT_TRUE(a->IsPaused());
    EXPECT_TRUE(b->IsPaused());
    stack->stopAllScreens(false);
    EXPECT_FALSE(a->IsPaused());
    EXPECT_FALSE(b->IsPaused());
}

TEST_F(ScreenStackTest, DestroyingTheStackClearsItAndTheLastReferencesGo)
{
    auto a = NewScreen("a");
    stack->Push(a.Get());
    a.Reset();
    {
        ph::AutoreleasePool inner;
        // The stack is released inside the inner pool, and the drain takes the last reference to
        // a. That gives the sequence load, leave, deleted.
        stack.Reset();
    }
    EXPECT_EQ(journal, (Journal{"load:a", "leave:a", "deleted:a"}));
}

// Scripts may link a screen to a stack without pushing it: the stack clears
// that link when it goes, and a screen that goes first leaves it nothing.
TEST_F(ScreenStackTest, LinksSetWithoutAPushAreClearedByTheDyingStack)
{
    auto linked = NewScreen("linked");
    auto gone = NewScreen("gone");
    auto moved = NewScreen("moved");
    linked->SetScreenStack(stack.Get());
    gone->SetScreenStack(stack.Get());
    moved->SetScreenStack(stack.Get());
    ph::Pointer<gf::ScreenStack> other = Make<gf::ScreenStack>(root.Get());
    moved->SetScreenStack(other.Get());
    // gone is released while the stack still holds its link, so the dying stack must not touch it.
    gone.Reset();
    {
        ph::AutoreleasePool inner;
        stack.Reset();
    }
    EXPECT_EQ(linked->ScreenStackLink(), nullptr);
    // With the link cleared, these calls have no stack to reach.
    linked->Unload();
    linked->FadeOut();
    EXPECT_EQ(moved->ScreenStackLink(), other.Get());
    other.Reset();
    EXPECT_EQ(moved->ScreenStackLink(), nullptr);
}

TEST_F(ScreenStackTest, UnloadPopsOnlyAScreenOnAStack)
{
    auto a = NewScreen("a");
    a->Unload();
    stack->Push(a.Get());
    a->Unload();
    EXPECT_EQ(stack->Top(), nullptr);
}

TEST_F(ScreenStackTest, FadeOutPopsFadesAndDestroysAPausedScreenAfterAQuarterSecond)
{
    auto a = NewScreen("a");
    auto b = NewScreen("b");
    stack->Push(a.Get());
    stack->Push(b.Get());
    a->FadeOut();
    EXPECT_FALSE(stack->Contains(a.Get()));
    EXPECT_FALSE(a->IsPaused()) << "the fade and the timer run on a paused screen";

    // This is 0.125 s of a 0.25 s fade from 1 to 0, so opacity is 0.5.
    Frames(1, 0.125f);
    EXPECT_NEAR(a->GetOpacity(), 0.5f, 0.01f);
    EXPECT_FALSE(a->IsDead());
    a.Reset();
    // After 0.375 s in total, the screen has finished its fade, been destroyed and been removed
    // from the root. Dropping the test's reference first lets it be deleted.
    Frames(2, 0.125f);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "deleted:a"), journal.end());
    EXPECT_EQ(root->GetChildByName("a", false), nullptr);
}

// A script may destroy the screen on top (its own button's action): the
// stack must not hand it out again, and the screen below takes its place.
TEST_F(ScreenStackTest, ADestroyedScreenLeavesTheStackAndTheOneBelowFadesOutInstead)
{
    auto below = NewScreen("below");
    auto doomed = NewScreen("doomed");
    stack->Push(below.Get());
    stack->Push(doomed.Get());
    DestroyInAFrame(doomed);

    EXPECT_EQ(stack->Top(), below.Get());
    EXPECT_EQ(stack->GetCount(), 1u);

    // The demo's screen change: fade out whatever is on top.
    stack->Top()->FadeOut();
    // By now the destroyed screen has been deleted, and the stack is empty because below was
    // popped for its fade.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "deleted:doomed"), journal.end());
    EXPECT_EQ(stack->Top(), nullptr);
    Frames(1, 0.125f);
    EXPECT_NEAR(below->GetOpacity(), 0.5f, 0.01f);
}

// Under the top, or with the stack still holding it when it fades itself:
// the screen goes once, and nothing runs on it afterwards.
TEST_F(ScreenStackTest, ADestroyedScreenFadingItselfOutGoesAtOnce)
{
    auto below = NewScreen("below");
    auto doomed = NewScreen("doomed");
    stack->Push(below.Get());
    stack->Push(doomed.Get());
    // The raw pointer is kept because DestroyInAFrame drops the test's reference. The stack's
    // entry still keeps the screen alive until FadeOut, which deletes it at once.
    gf::Screen* raw = doomed.Get();
    DestroyInAFrame(doomed);

    raw->FadeOut();
    EXPECT_EQ(journal.back(), "deleted:doomed");
    EXPECT_FALSE(below->IsPaused()) << "the screen below a destroyed top is resumed";
    EXPECT_EQ(stack->Top(), below.Get());
}

TEST_F(ScreenStackTest, ADestroyedScreenIsDroppedByTheNextChangeAndIsNotPushedAgain)
{
    auto below = NewScreen("below");
    auto doomed = NewScreen("doomed");
    auto next = NewScreen("next");
    stack->Push(doomed.Get());
    stack->Push(below.Get());
    // doomed is destroyed while it sits below the top, and Contains already reports it as gone.
    doomed->Destroy();
    EXPECT_FALSE(stack->Contains(doomed.Get()));

    stack->Push(next.Get());
    EXPECT_EQ(doomed->ScreenStackLink(), nullptr);
    // The two entries left are below and next; the destroyed screen is neither pushed again nor
    // put back into the scene.
    stack->Push(doomed.Get());
    EXPECT_EQ(stack->Top(), next.Get()) << "a destroyed screen is not pushed";
    EXPECT_EQ(stack->GetCount(), 2u);
    EXPECT_FALSE(IsChildOfRoot(doomed.Get()));
}

TEST_F(ScreenStackTest, FadeInTakesOpacityFromZeroToOneInAQuarterSecond)
{
    auto a = NewScreen("a");
    stack->Push(a.Get());
    a->FadeIn();
    // A frame of zero length leaves opacity at 0. Each 0.125 s frame then adds half, reaching 1
    // after 0.25 s.
    Frames(1, 0.0f);
    EXPECT_NEAR(a->GetOpacity(), 0.0f, 0.01f);
    Frames(1, 0.125f);
    EXPECT_NEAR(a->GetOpacity(), 0.5f, 0.01f);
    Frames(2, 0.125f);
    EXPECT_FLOAT_EQ(a->GetOpacity(), 1.0f);
}

TEST_F(ScreenStackTest, CreateObjectMakesATrackedSpriteThatPassesEventsToTheScreen)
{
    auto a = NewScreen("a");
    // The z of 3 and the last two scales are read back as given, while the angle of 90 comes back
    // as π/2 radians.
    wf::SpriteElement* sprite = a->CreateObject("door", nullptr, 10, 20, 3, 90, 2, 0.5f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetName(), "door");
    EXPECT_EQ(sprite->Parent(), a.Get());
    EXPECT_TRUE(sprite->GetIgnoresMouse());
    EXPECT_EQ(sprite->GetNextResponder(), static_cast<wf::Responder*>(a.Get()));
    EXPECT_EQ(sprite->GetZ(), 3);
    EXPECT_FLOAT_EQ(sprite->GetAngle(), 3.1415927f / 2);
    EXPECT_FLOAT_EQ(sprite->GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->GetScaleY(), 0.5f);
    // The two references are the screen's child entry and the pool.
    EXPECT_EQ(sprite->GetRefCount(), 2) << "the screen's child entry and the pool";
    EXPECT_EQ(a->GetElementByName("door"), sprite);
    EXPECT_EQ(a->FindFirstElementByString("door"), sprite);
    EXPECT_EQ(a->GetElementByName("window"), nullptr);
}

} // namespace

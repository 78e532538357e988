/*
 * Tests wf::Animator and its tween and spline helpers. Most tests drive it from Lua through the
 * LuaScene fixture, which advances time with Frames(count, step) and reads values back with Number
 * and Text. The AnimatorTest fixture puts an element T.e under root, and PlayX attaches a played
 * animator to it with keys on trace 1, which writes the element's x. Other tests build animators
 * in C++ to check seeking, spline key counts and an animator under a plain composite. Together
 * they pin interpolation, the play modes at the ends, frame-rate limits, lifetime windows, delayed
 * starts, trace-id bounds and binding to the parent.
 */
#include "framework/Animator.h"
#include "framework/PositionSpline.h"
#include "framework/Tween.h"

#include "tests/framework/LuaSceneSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using luascene::LuaScene;

// Every animator test animates T.e, an element child of the root.
class AnimatorTest : public LuaScene {
protected:
    // The element is kept in the Lua table T so later chunks can reach it, and it is named 'e' so
    // Parent().name and GetChildByName can find it.
    void SetUp() override
    {
        LuaScene::SetUp();
        ASSERT_TRUE(Run("T.e = CreateTestElement() T.e.name = 'e' root:Add(T.e)"));
    }

    // A played animator on T.e with keys on trace 1 (x); `setup` runs before
    // Play with the animator as `a`.
    void PlayX(const std::string& keys, const std::string& setup = "")
    {
        // keys is pasted into a Lua table constructor, one {time, value} pair per key. setup runs
        // before Play, so a mode, FPS limit or delay applies from the first frame.
        ASSERT_TRUE(Run("local a = CreateAnimator()\n"
                        "T.e:Add(a)\n"
                        "T.a = a\n"
                        "for _, k in ipairs({" + keys + "}) do a:SetKey(1, k[1], k[2]) end\n" +
                        setup + "\na:Play()"));
    }

    // x is the property trace 1 writes, so this is the animated value.
    double X() { return Number("T.e.x"); }
};

TEST_F(AnimatorTest, InterpolatesKeysSetInAnyOrder)
{
    // Keys given in decreasing time; Play sorts them.
    PlayX("{4, 0}, {2, 40}, {1, 20}, {0, 10}");
    // Play already writes the first key's value before any frame runs.
    EXPECT_EQ(X(), 10);
    const std::vector<std::pair<float, double>> expected = {
        {0.25f, 12.5}, {0.5f, 15}, {1.0f, 20}, {1.5f, 30}, {2.0f, 40}, {3.0f, 20}, {4.0f, 0},
    };
    // Frames step by the difference to the next listed time. At 0.25 s, between keys (0, 10) and
    // (1, 20), x is 12.5; at 3 s, halfway between (2, 40) and (4, 0), it is 20.
    float now = 0;
    for (const auto& [time, x] : expected) {
        Frames(1, time - now);
        now = time;
        EXPECT_NEAR(X(), x, 1e-4) << "at " << time;
    }
    // Past the end: paused at the last value, still the element's child.
    Frames(1, 0.25f);
    EXPECT_EQ(X(), 0);
    // Running past the total time pauses the animator rather than removing it.
    EXPECT_EQ(Text("T.a.paused"), "true");
    EXPECT_EQ(Text("T.a:Parent().name"), "e");
}

TEST_F(AnimatorTest, EveryTraceDrivesItsOwnProperty)
{
    // Trace id keys 0 at time 0 and id/10 at time 1, so after 1 s each property holds its trace's
    // id/10.
    ASSERT_TRUE(Run("local a = CreateAnimator()\n"
                    "T.e:Add(a)\n"
                    "for id = 1, 7 do a:SetKey(id, 0, 0) a:SetKey(id, 1, id / 10) end\n"
                    "a:Play()"));
    // Two frames of 0.5 s reach exactly the last key at 1 s.
    Frames(2, 0.5f);
    EXPECT_NEAR(Number("T.e.x"), 0.1, 1e-6);
    EXPECT_NEAR(Number("T.e.y"), 0.2, 1e-6);
    EXPECT_NEAR(Number("T.e.angle"), 0.3, 1e-6);
    EXPECT_NEAR(Number("T.e.opacity"), 0.4, 1e-6);
    // Trace 5 sets both scales, then 6 and 7 override one each.
    EXPECT_NEAR(Number("T.e.scaleX"), 0.6, 1e-6);
    EXPECT_NEAR(Number("T.e.scaleY"), 0.7, 1e-6);
}

// From these cases: 0 plays forward and holds at the end, 1 plays backward, 4 adds looping, 8
// ping-pongs and 9 ping-pongs starting backward. 5 behaves as a backward loop and 12 as plain
// ping-pong. In ping-pong, the frame that reaches an end repeats that end's value before the
// direction turns.
TEST_F(AnimatorTest, PlayModesAtTheEnds)
{
    struct ModeCase {
        int mode;
        std::vector<double> xs; // x after each step of 0.25 s
    };
    // Keys (0, 0) and (1, 100).
    const std::vector<ModeCase> cases = {
        {0, {25, 50, 75, 100, 100, 100}},
        {1, {75, 50, 25, 0, 0, 0}},
        // Looping restarts exactly at 0: the time that ran past the end is
        // dropped.
        {4, {25, 50, 75, 100, 0, 25}},
        {5, {75, 50, 25, 0, 100, 75}},
        // Ping-pong: at the end the direction turns (mode 9), at 0 again (8).
        {8, {25, 50, 75, 100, 100, 75, 50, 25, 0, 0, 25}},
        {9, {75, 50, 25, 0, 0, 25, 50, 75, 100, 100, 75}},
        // Ping-pong takes precedence over looping.
        {12, {25, 50, 75, 100, 100, 75}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // Each mode gets a fresh animator, destroyed at the end of its loop, so only one animator
        // writes x at a time.
        PlayX("{0, 0}, {1, 100}", "a:SetMode(" + std::to_string(c.mode) + ")");
        for (size_t i = 0; i < c.xs.size(); ++i) {
            Frames(1, 0.25f);
            EXPECT_EQ(X(), c.xs[i]) << "after step " << i + 1;
        }
        ASSERT_TRUE(Run("T.a:Destroy()"));
    }
}

TEST_F(AnimatorTest, LoopingRestartsAtZeroNotAtTheOvershoot)
{
    PlayX("{0, 0}, {1, 100}", "a:SetMode(4)");
    // Three 0.3 s frames reach 0.9 s, so x is 90; the fourth reaches 1.2 s, which wraps to 0
    // rather than to 0.2.
    Frames(3, 0.3f);
    EXPECT_NEAR(X(), 90, 1e-3);
    Frames(1, 0.3f); // 1.2: back to the start, not to 0.2
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(Text("T.a.paused"), "false");
    Frames(1, 0.3f);
    EXPECT_NEAR(X(), 30, 1e-3);
}

TEST_F(AnimatorTest, AFrameRateLimitAdvancesByTheGatheredTime)
{
    // setFPS(10) applies updates only once 0.1 s has gathered. Six frames of 0.016 s make 0.096 s,
    // so nothing changes; the seventh makes 0.112 s, applied in full as 112 of 1000. The gathered
    // time then starts again, and seven more frames reach 0.224 s, or 224.
    PlayX("{0, 0}, {1, 1000}", "a:setFPS(10)");
    Frames(6, 0.016f);
    EXPECT_EQ(X(), 0);
    Frames(1, 0.016f);
    EXPECT_NEAR(X(), 112, 1e-2);
    Frames(6, 0.016f);
    EXPECT_NEAR(X(), 112, 1e-2);
    Frames(1, 0.016f);
    EXPECT_NEAR(X(), 224, 1e-2);
}

TEST_F(AnimatorTest, ALifetimeWindowShowsTheParentOnlyWithinIt)
{
    // The keys give x = 100 * t over 2 s. SetLifeTime(0.5, 1) shows the parent only while the time
    // lies in [0.5, 1], both ends included, and hides it even before the first frame.
    PlayX("{0, 0}, {2, 200}", "a:SetLifeTime(0.5, 1)");
    EXPECT_EQ(Text("T.e.visible"), "false");
    const std::vector<std::pair<double, bool>> steps = {
        {25, false}, {50, true}, {75, true}, {100, true}, {125, false}, {200, false}};
    for (const auto& [x, visible] : steps) {
        Frames(1, 0.25f);
        // The last row jumps three more frames, to 2 s, where x is 200.
        if (x == 200)
            Frames(3, 0.25f);
        EXPECT_EQ(X(), x);
        EXPECT_EQ(Text("T.e.visible"), visible ? "true" : "false") << "at x " << x;
    }
    // The window does not shorten the animation: it still ran to 2 s.
}

TEST_F(AnimatorTest, PlayAtHoldsTheStartValuesDuringTheDelay)
{
    // PlayAt(1) delays the start by 1 s. The fourth 0.25 s frame ends the delay and still advances
    // 0.25 s into the keys: 10 + 200 * 0.25 / 2 = 35.
    PlayX("{0, 10}, {2, 210}", "a:PlayAt(1)");
    EXPECT_EQ(X(), 10);
    Frames(3, 0.25f);
    EXPECT_EQ(X(), 10);
    // The frame that ends the delay advances by its full step.
    Frames(1, 0.25f);
    EXPECT_EQ(X(), 35);
}

TEST_F(AnimatorTest, EraseAllKeysKeepsTheTimeAndShiftMovesEveryKey)
{
    PlayX("{0, 0}, {1, 100}");
    Frames(1, 0.5f);
    // With every key erased, the animator writes nothing, so the script's x = 7 stays. Play
    // restarts the clock, and the total time stays 1 s.
    ASSERT_TRUE(Run("T.a:EraseAllKeys() T.e.x = 7 T.a:Play()"));
    Frames(2, 0.5f);
    EXPECT_EQ(X(), 7);
    // At exactly the total time the animator is not yet paused; only the next frame past it
    // pauses.
    EXPECT_EQ(Text("T.a.paused"), "false"); // total time still 1
    Frames(1, 0.5f);
    EXPECT_EQ(Text("T.a.paused"), "true");

    // Shift(1) moves both keys one second later. Before 1 s, x holds the first key's 0; at 1.5 s
    // it is halfway between the keys, at 50.
    ASSERT_TRUE(Run("T.a:SetKey(1, 0, 0) T.a:SetKey(1, 1, 100) T.a:Shift(1) T.a:Play()"));
    EXPECT_EQ(X(), 0);
    Frames(3, 0.5f); // 1.5 s: halfway through the shifted keys
    EXPECT_EQ(X(), 50);
}

TEST_F(AnimatorTest, KeysAddedAfterPlayAreUsedSafelyAndSortedByTheNextPlay)
{
    PlayX("{0, 0}, {1, 100}, {2, 200}");
    Frames(3, 0.5f);
    // Out of order until the next Play: the values are some key's
    // neighbourhood, never a read outside the list.
    ASSERT_TRUE(Run("T.a:SetKey(1, 0.25, 1000) T.a:SetKey(1, 0.1, -5)"));
    Frames(3, 0.25f);
    EXPECT_TRUE(std::isfinite(X()));
    // Play re-sorts the keys, so 0.25 s later the (0.25, 1000) key is hit exactly.
    ASSERT_TRUE(Run("T.a:Play()"));
    Frames(1, 0.25f);
    EXPECT_EQ(X(), 1000);
}

TEST_F(AnimatorTest, TraceIdsOutsideOneToSevenAreRefused)
{
    test::LogCapture log;
    // Ids 0, 8, -1 and 2^31 are each refused by both SetKey and reserve, which makes 8 log lines.
    // reserve(1, -1) adds the ninth.
    ASSERT_TRUE(Run("local a = CreateAnimator()\n"
                    "T.e:Add(a)\n"
                    "for _, id in ipairs({0, 8, -1, 2147483648}) do a:SetKey(id, 5, 1) a:reserve(id, 4) end\n"
                    "a:reserve(1, -1)\n"
                    "a:SetKey(1, 0, 3) a:SetKey(1, 1, 4)\n"
                    "a:Play()"));
    EXPECT_EQ(log.lines().size(), 9u);
    // The refused keys did not lengthen the animation to 5 s.
    Frames(1, 1.5f);
    // The unnamed animator is the only child found by the empty name. It is paused after 1.5 s
    // because the accepted keys end at 1 s, and x holds the last key's 4.
    EXPECT_EQ(Text("T.e:GetChildByName('', false).paused"), "true");
    EXPECT_EQ(X(), 4);
}

TEST_F(AnimatorTest, WithoutAParentNothingIsWrittenAndTheSettersFollowTheParent)
{
    // Played, then detached: the element keeps its values.
    PlayX("{0, 0}, {1, 100}");
    // AddRef keeps the animator alive once it is detached from T.e.
    ASSERT_TRUE(Run("T.a:AddRef() T.a:Detach()"));
    Frames(1, 0.5f);
    // Without a parent, Play and the SetTo calls write nothing, so the script's x = 5 stays, and
    // the animator reads as paused.
    ASSERT_TRUE(Run("T.e.x = 5 T.a:Play() T.a:SetToStart() T.a:SetToFinish()"));
    EXPECT_EQ(X(), 5);
    EXPECT_EQ(Text("T.a.paused"), "true");

    // The element it was bound to dies; the animator outlives it.
    ASSERT_TRUE(Run("T.other = CreateTestElement() T.other:AddRef() T.other:Add(T.a)"));
    // T.other is released while it is still the animator's parent. The calls that follow must not
    // reach the destroyed element.
    ASSERT_TRUE(Run("T.a:Play() T.other:Release() T.other = nil"));
    ASSERT_TRUE(Run("T.a:Play() T.a:SetToFinish() T.a:SetToStart()"));
    Frames(1, 0.5f);

    // Back to an element: bound again.
    ASSERT_TRUE(Run("T.e:Add(T.a) T.a:Release() T.a:Play()"));
    EXPECT_EQ(X(), 0);
    Frames(1, 0.5f);
    EXPECT_EQ(X(), 50);
}

TEST_F(AnimatorTest, TweensReachTheirEndValuesAndStayAsPausedChildren)
{
    // Each tween runs for 2 s from the element's current values, and the results below put those
    // starts at x 0, y 0, angle 1, opacity 1 and scale 1. After 1 s each is halfway: x 50, y -20,
    // angle 2, opacity 0.75, scaleX 2 and scaleY 3.
    ASSERT_TRUE(Run("T.move = moveElementTo(T.e, 2, 100, -40)\n"
                    "T.e.angle = 1 T.turn = angleElementTo(T.e, 2, 3)\n"
                    "T.fade = opacityElementTo(T.e, 2, 0.5)\n"
                    "T.scale = scaleElementTo(T.e, 2, 3, 5)"));
    Frames(4, 0.25f);
    EXPECT_EQ(Number("T.e.x"), 50);
    EXPECT_EQ(Number("T.e.y"), -20);
    EXPECT_EQ(Number("T.e.angle"), 2);
    EXPECT_EQ(Number("T.e.opacity"), 0.75);
    EXPECT_EQ(Number("T.e.scaleX"), 2);
    EXPECT_EQ(Number("T.e.scaleY"), 3);
    Frames(4, 0.25f);
    EXPECT_EQ(Number("T.e.x"), 100);
    // At exactly 2 s the tween has its end value but is not yet paused; the next frame pauses it.
    EXPECT_EQ(Text("T.move.paused"), "false");
    Frames(1, 0.25f);
    for (const char* tween : {"T.move", "T.turn", "T.fade", "T.scale"}) {
        EXPECT_EQ(Text(std::string(tween) + ".paused"), "true") << tween;
        EXPECT_EQ(Text(std::string(tween) + ":Parent().name"), "e") << tween;
    }
    EXPECT_EQ(Number("T.e.x"), 100);
    EXPECT_EQ(Number("T.e.y"), -40);
    EXPECT_EQ(Number("T.e.angle"), 3);
    EXPECT_EQ(Number("T.e.opacity"), 0.5);
    EXPECT_EQ(Number("T.e.scaleX"), 3);
    EXPECT_EQ(Number("T.e.scaleY"), 5);

    // The explicit forms start from the given values.
    ASSERT_TRUE(Run("opacityElementTo(T.e, 1, 0.2, 0.6) scaleElementTo(T.e, 1, 2, 4, 0, 0)"));
    EXPECT_NEAR(Number("T.e.opacity"), 0.2, 1e-6);
    EXPECT_EQ(Number("T.e.scaleX"), 2);
    EXPECT_EQ(Number("T.e.scaleY"), 4);
    Frames(2, 0.25f);
    EXPECT_NEAR(Number("T.e.opacity"), 0.4, 1e-6);
    EXPECT_EQ(Number("T.e.scaleY"), 2);
}

TEST_F(AnimatorTest, AZeroDurationTweenCreatesNothing)
{
    // The child count is taken first so that any tween created by mistake would show up below. A
    // nil element also answers nil.
    const unsigned children = root->GetChildByName("e", false)->AsCompositeObject()->GetChildCount();
    EXPECT_EQ(Text("moveElementTo(T.e, 0, 1, 1)"), "nil");
    EXPECT_EQ(Text("angleElementTo(T.e, 0, 1)"), "nil");
    EXPECT_EQ(Text("opacityElementTo(T.e, 0, 1)"), "nil");
    EXPECT_EQ(Text("opacityElementTo(T.e, 0, 0, 1)"), "nil");
    EXPECT_EQ(Text("scaleElementTo(T.e, 0, 1, 1)"), "nil");
    EXPECT_EQ(Text("scaleElementTo(T.e, 0, 1, 1, 2, 2)"), "nil");
    EXPECT_EQ(Text("moveElementTo(nil, 1, 1, 1)"), "nil");
    EXPECT_EQ(root->GetChildByName("e", false)->AsCompositeObject()->GetChildCount(), children);
    EXPECT_EQ(X(), 0);
}

TEST_F(AnimatorTest, SplineKeysFollowTheControlPolygonStartControlEndControl)
{
    // p0 start, p2 end; p1 the control next to the start, p3 next to the end.
    // Keys at times s * 2 + 1.
    ASSERT_TRUE(Run("local a = CreateAnimator()\n"
                    "T.e:Add(a)\n"
                    "MakePositionKeysBySpline(a, Point(0, 0), Point(30, 10), Point(100, 40), Point(60, 20), 2, 2, 1)\n"
                    "a:Play()"));
    const std::vector<std::pair<float, std::pair<double, double>>> expected = {
        {0.5f, {0, 0}},                           // before the first key
        {1.0f, {0, 0}},                           // s = 0
        {2.0f, {46.25, 16.25}},                   // s = 0.5: 3/8 p1 + 3/8 p3 + 1/8 p2
        {2.5f, {(46.25 + 100) / 2, (16.25 + 40) / 2}},
        {3.0f, {100, 40}},                        // s = 1: the end point p2
    };
    float now = 0;
    for (const auto& [time, point] : expected) {
        Frames(1, time - now);
        now = time;
        EXPECT_NEAR(Number("T.e.x"), point.first, 1e-3) << "at " << time;
        EXPECT_NEAR(Number("T.e.y"), point.second, 1e-3) << "at " << time;
    }
}

TEST(AnimatorSpline, StepCountsGiveStepsPlusOneKeysAndAbsurdCountsAreRefused)
{
    // Keys accumulate across calls. Zero steps adds one key, holding p0's x of 0. Ten steps adds
    // 11 more, making 12, the last at time 1. A count of 0xFFFFFFFF is refused with one log line
    // and adds no keys.
    ph::Pointer<wf::Animator> animator = scenetest::Make<wf::Animator>();
    const ph::Vector<float> p0(0, 0), p1(1, 1), p2(2, 2), p3(3, 3);
    wf::MakePositionKeysBySpline(animator.Get(), p0, p1, p2, p3, 0, 1, 0);
    EXPECT_EQ(animator->GetTrace(wf::kTraceX).GetKeyCount(), 1u);
    EXPECT_EQ(animator->GetTrace(wf::kTraceX).GetKey(0).value, 0.0f);
    wf::MakePositionKeysBySpline(animator.Get(), p0, p1, p2, p3, 10, 1, 0);
    EXPECT_EQ(animator->GetTrace(wf::kTraceY).GetKeyCount(), 12u);
    EXPECT_NEAR(animator->GetTrace(wf::kTraceX).GetKey(11).time, 1.0f, 1e-5);
    test::LogCapture log;
    wf::MakePositionKeysBySpline(animator.Get(), p0, p1, p2, p3, 0xFFFFFFFFu, 1, 0);
    EXPECT_EQ(animator->GetTrace(wf::kTraceX).GetKeyCount(), 12u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AnimatorTest, WorldPositionIsTheHotSpotThroughTheWorldMatrix)
{
    // e is at (10, 20) with scale 2, and the child is placed at (5, 5) with hot spot (2, 3) and
    // angle 0.7. The expected world point is (10 + 2 * 5, 20 + 2 * 5), so the child's angle does
    // not move its hot spot.
    ASSERT_TRUE(Run("T.e.x = 10 T.e.y = 20 T.e.scale = 2\n"
                    "T.child = CreateTestElement() T.e:Add(T.child)\n"
                    "T.child:SetXY(5, 5) T.child:SetHotSpot(2, 3) T.child.angle = 0.7"));
    // Transforms are updated by hand because no frame runs in this test; a nil element reports
    // position 0.
    root->UpdateTransform(1);
    wf::Element* e = root->GetChildByName("e", false)->AsElement();
    for (unsigned i = 0; i < e->GetChildCount(); ++i)
        e->GetChildAt(i)->UpdateTransform(1);
    EXPECT_NEAR(Number("getElementWorldPosition(T.child).x"), 20, 1e-4);
    EXPECT_NEAR(Number("getElementWorldPosition(T.child).y"), 30, 1e-4);
    EXPECT_EQ(Text("getElementWorldPosition(nil).x"), "0");
}

// Seeking wraps arithmetically; the results are those of subtracting the
// total time while the time exceeds it.
TEST(AnimatorSeek, WrapsLikeRepeatedSubtractionWithoutLoopingForever)
{
    // Each case sets a mode and seeks directly. Mode 0 clamps, so 2.5 gives 1 and -3 gives 0.
    // Looping subtracts the length while the time exceeds it, so 2.0 stays at 1 rather than 0. In
    // ping-pong each wrap flips between 8 and 9: 1.5 wraps once to 0.5 in mode 9, and 2.5 wraps
    // twice to 0.5 in mode 8. The element's x follows time * 100 throughout.
    ph::AutoreleasePool pool;
    ph::Pointer<wf::Element> element = scenetest::Make<wf::Element>();
    ph::Pointer<wf::Animator> animator = scenetest::Make<wf::Animator>();
    element->Add(animator.Get());
    animator->SetKey(wf::kTraceX, 0, 0);
    animator->SetKey(wf::kTraceX, 1, 100);
    animator->Play();

    struct SeekCase {
        int mode;
        float time;
        float expectedTime;
        int expectedMode;
    };
    const std::vector<SeekCase> cases = {
        {0, 2.5f, 1.0f, 0},     {0, -3.0f, 0.0f, 0},   {4, 2.5f, 0.5f, 4},
        {4, 2.0f, 1.0f, 4},     {4, 3.0f, 1.0f, 4},    {4, 0.75f, 0.75f, 4},
        {5, 7.25f, 0.25f, 5},   {8, 1.5f, 0.5f, 9},    {8, 2.5f, 0.5f, 8},
        {8, 2.0f, 1.0f, 9},     {9, 1.25f, 0.25f, 8},  {12, 1.5f, 0.5f, 12},
        {8, 0.5f, 0.5f, 8},
    };
    for (const SeekCase& c : cases) {
        animator->SetMode(c.mode);
        animator->Seek(c.time);
        EXPECT_EQ(animator->GetCurrentTime(), c.expectedTime) << c.mode << " " << c.time;
        EXPECT_EQ(animator->GetMode(), c.expectedMode) << c.mode << " " << c.time;
        EXPECT_EQ(element->GetX(), c.expectedTime * 100) << c.mode << " " << c.time;
    }

    // Against repeated subtraction where that ends in reasonable time.
    for (float total : {0.3f, 1.0f, 1.7f}) {
        animator->SetAnimationTime(total);
        for (float time = 0.0f; time < 40.0f; time += 0.37f) {
            double reference = time;
            int wraps = 0;
            // Each subtraction is one wrap, and an odd number of wraps leaves ping-pong running
            // backward, in mode 9.
            while (reference > total) {
                reference -= double(total);
                ++wraps;
            }
            animator->SetMode(8);
            animator->Seek(time);
            EXPECT_NEAR(animator->GetCurrentTime(), reference, 1e-4f) << total << " " << time;
            EXPECT_EQ(animator->GetMode(), wraps % 2 ? 9 : 8) << total << " " << time;
        }
    }

    // Far past the end, and without a length: no endless loop.
    animator->SetAnimationTime(1.0f);
    animator->SetMode(4);
    // A huge finite time must still land in (0, 1] without stepping 1 s at a time. Infinity lands
    // at 1 and NaN at 0. A zero or negative length gives time 0 and leaves the mode as it was.
    animator->Seek(3.0e38f);
    EXPECT_GT(animator->GetCurrentTime(), 0.0f);
    EXPECT_LE(animator->GetCurrentTime(), 1.0f);
    animator->Seek(INFINITY);
    EXPECT_EQ(animator->GetCurrentTime(), 1.0f);
    animator->Seek(NAN);
    EXPECT_EQ(animator->GetCurrentTime(), 0.0f);
    animator->SetAnimationTime(0.0f);
    animator->Seek(1.0e30f);
    EXPECT_EQ(animator->GetCurrentTime(), 0.0f);
    animator->SetMode(8);
    animator->SetAnimationTime(-1.0f);
    animator->Seek(5.0f);
    EXPECT_EQ(animator->GetMode(), 8);
}

} // namespace

namespace {

TEST(AnimatorParent, UnderAPlainCompositeOnlyTheLifetimeWindowActs)
{
    ph::AutoreleasePool pool;
    // A plain CompositeObject has no x for trace 1 to write, so only the lifetime window acts on
    // it, through visibility.
    ph::Pointer<wf::CompositeObject> composite = scenetest::Make<wf::CompositeObject>();
    ph::Pointer<wf::Animator> animator = scenetest::Make<wf::Animator>();
    composite->Add(animator.Get());
    animator->SetKey(wf::kTraceX, 0, 0);
    animator->SetKey(wf::kTraceX, 2, 100);
    animator->SetLifeTime(0.5f, 1.0f);
    animator->Play();
    EXPECT_FALSE(animator->IsPaused());
    EXPECT_FALSE(composite->IsVisible());
    // 0.75 s lies inside [0.5, 1], so the composite is shown; the next 0.5 s reaches 1.25 s and
    // hides it again, while the time keeps running.
    composite->update(0.75f);
    EXPECT_TRUE(composite->IsVisible());
    composite->update(0.5f);
    EXPECT_FALSE(composite->IsVisible());
    EXPECT_EQ(animator->GetCurrentTime(), 1.25f);
}

} // namespace

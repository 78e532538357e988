/*
 * Tests of composition sequences driven from Lua. The fixture's SetUp builds the scene with one
 * Lua chunk. Each test then acts through Run, advances time with Frames and reads results back as
 * Lua expressions through Number and Text. Sequence() finds the C++ object by name under root, so
 * tests can check flags, element lookups and link parents directly. The last test does not use the
 * Lua fixture: it drives a CompositionElement over a frame animation by hand.
 */
#include "framework/CompositionSequence.h"
#include "render/Animation.h"

#include "tests/framework/LuaSceneSupport.h"
#include "tests/render/MemoryTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using luascene::LuaScene;

// Sequences built from Lua: T.seq (duration 1) on the root, holding the
// composition element T.child whose effector keys x from 0 to 100 over 1 s,
// and T.watcher, whose OnEnd counts the end actions.
class CompositionSequenceTest : public LuaScene {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so that Run and root exist before the chunk below uses
        // them.
        LuaScene::SetUp();
        // ASSERT_TRUE inside SetUp only returns from SetUp, so a failing chunk leaves the test
        // running against a partial scene; its later expectations then fail too.
        ASSERT_TRUE(Run("T.ended = 0\n"
                        "T.watcher = {}\n"
                        "function T.watcher:OnEnd(seq) T.ended = T.ended + 1 T.endedWith = tostring(seq) end\n"
                        "T.seq = CreateCompositionSequence() T.seq.name = 'seq'\n"
                        "T.seqText = tostring(T.seq)\n"
                        "T.seq:SetDuration(1)\n"
                        "T.seq:SetEndAction('OnEnd', T.watcher)\n"
                        "T.child = CreateCompositionElement('no such texture') T.child.name = 'child'\n"
                        "local effector = T.child:GetEffector()\n"
                        "effector:SetKey(1, 0, 0) effector:SetKey(1, 1, 100) effector:Play()\n"
                        "T.seq:AddElement(T.child)\n"
                        "root:Add(T.seq)"));
    }

    wf::CompositionSequence* Sequence()
    {
        // The sequence is found again by name on each call rather than kept as a pointer, so a
        // sequence that was destroyed and detached reads as nullptr.
        wf::Object* found = root->GetChildByName("seq", false);
        // The dynamic_cast gives nullptr if something else under root carries the name "seq".
        return found ? dynamic_cast<wf::CompositionSequence*>(found) : nullptr;
    }

    // Reads the clock through the Lua binding, the same path scripts use.
    double Clock() { return Number("T.seq:GetCurrentTime()"); }
};

TEST_F(CompositionSequenceTest, EndActions)
{
    // One row per end behaviour, checked after five frames of 0.25 s, that is 1.25 s of play
    // against a duration of 1.
    struct EndCase {
        const char* name;
        const char* setup;
        int endedAfterFiveFrames;
        bool attached;
        // Read as Lua text, so "true", "false" or, for a sequence no longer attached, never read.
        const char* paused;   // the object-level pause after the end
        const char* isPaused; // the sequence's own pause flag
        double clock;
    };
    // "kept" stops with its clock past the duration at 1.25 and pauses at object level. "cyclic"
    // wraps instead of ending. "paused" stays at 0, because Play does not clear an earlier Pause.
    const std::vector<EndCase> cases = {
        {"destroyed on end", "", 1, false, nullptr, nullptr, 0},
        {"kept", "T.seq:SetDestroysOnEnd(false)", 1, true, "true", "false", 1.25},
        {"cyclic", "T.seq.cyclic = true", 0, true, "false", "false", 0},
        {"paused", "T.seq:Pause()", 0, true, "false", "true", 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a fresh scene.
        if (&c != &cases.front())
            SetUp();
        ASSERT_TRUE(Run(std::string(c.setup) + "\nT.seq:Play()"));
        // Four frames put the clock at exactly 1.0, the duration itself.
        Frames(4, 0.25f);
        // A clock at exactly the duration has not passed it.
        EXPECT_EQ(Number("T.ended"), 0);
        // The fifth frame takes the clock to 1.25, past the duration, which fires the end.
        Frames(1, 0.25f);
        EXPECT_EQ(Number("T.ended"), c.endedAfterFiveFrames);
        EXPECT_EQ(Sequence() != nullptr, c.attached);
        if (c.endedAfterFiveFrames) {
            // T.seqText was taken in SetUp, so equal strings show the end action got the sequence
            // itself as its argument.
            EXPECT_EQ(Text("T.endedWith"), Text("T.seqText"));
        }
        if (c.attached) {
            EXPECT_EQ(Text("T.seq.paused"), c.paused);
            EXPECT_EQ(Text("T.seq:IsPaused()"), c.isPaused);
            EXPECT_EQ(Clock(), c.clock);
            ASSERT_TRUE(Run("T.seq:Destroy()"));
        }
        if (&c != &cases.back())
            TearDown();
    }
}

TEST_F(CompositionSequenceTest, AKeptSequencePlaysAgainFromTheStart)
{
    ASSERT_TRUE(Run("T.seq:SetDestroysOnEnd(false) T.seq:Play()"));
    // Five frames end the kept sequence; it pauses with its child on the last key, x = 100.
    Frames(5, 0.25f);
    EXPECT_EQ(Text("T.seq.paused"), "true");
    EXPECT_EQ(Number("T.child.x"), 100);
    // Two more frames do not fire the end again while the sequence stays paused.
    Frames(2, 0.25f);
    EXPECT_EQ(Number("T.ended"), 1);
    // Play rewinds the clock and the child together; two 0.25 s frames then give 0.5 and x = 50 on
    // the linear 0 to 100 key.
    ASSERT_TRUE(Run("T.seq:Play()"));
    EXPECT_EQ(Clock(), 0);
    EXPECT_EQ(Number("T.child.x"), 0);
    Frames(2, 0.25f);
    EXPECT_EQ(Clock(), 0.5);
    EXPECT_EQ(Number("T.child.x"), 50);
}

TEST_F(CompositionSequenceTest, ACyclicSequenceRewindsItsChildrenAndDropsTheOvershoot)
{
    ASSERT_TRUE(Run("T.seq.cyclic = true T.seq:Play()"));
    Frames(3, 0.4f); // 1.2: back to 0, not 0.2
    EXPECT_EQ(Clock(), 0);
    EXPECT_EQ(Number("T.child.x"), 0);
    // A further 0.4 s gives clock 0.4 and x = 40. NEAR allows for rounding in the float steps.
    Frames(1, 0.4f);
    EXPECT_NEAR(Clock(), 0.4, 1e-6);
    EXPECT_NEAR(Number("T.child.x"), 40, 1e-4);
    EXPECT_EQ(Number("T.ended"), 0);
}

TEST_F(CompositionSequenceTest, PauseFreezesTheClockAndResumeGoesOn)
{
    ASSERT_TRUE(Run("T.seq:Play()"));
    Frames(2, 0.25f);
    ASSERT_TRUE(Run("T.seq:Pause()"));
    // Four paused frames leave the clock and the child where two frames put them.
    Frames(4, 0.25f);
    EXPECT_EQ(Clock(), 0.5);
    EXPECT_EQ(Number("T.child.x"), 50);
    // Play does not undo Pause.
    ASSERT_TRUE(Run("T.seq:Play()"));
    // Play reset the clock to 0, but the sequence is still paused, so the frame does not advance
    // it.
    Frames(1, 0.25f);
    EXPECT_EQ(Clock(), 0);
    EXPECT_EQ(Text("T.seq:IsPaused()"), "true");
    ASSERT_TRUE(Run("T.seq:Resume()"));
    EXPECT_EQ(Text("T.seq:IsPaused()"), "false");
    Frames(1, 0.25f);
    // After Resume a single 0.25 s frame advances the clock from 0 to 0.25.
    EXPECT_EQ(Clock(), 0.25);
    // Resume without a Pause plays from the start.
    ASSERT_TRUE(Run("T.seq:Resume()"));
    EXPECT_EQ(Clock(), 0);
    // Stop pauses the object, not the sequence's clock flag.
    ASSERT_TRUE(Run("T.seq:Stop()"));
    EXPECT_EQ(Text("T.seq:IsPaused()"), "false");
}

TEST_F(CompositionSequenceTest, SpeedScalesTheClockAndTheChildren)
{
    // At speed 2, each 0.125 s frame adds 0.25 to the clock: four frames reach exactly 1, and the
    // fifth passes it.
    ASSERT_TRUE(Run("T.seq.speed = 2 T.seq:Play()"));
    EXPECT_EQ(Number("T.seq:GetSpeed()"), 2);
    Frames(4, 0.125f);
    EXPECT_EQ(Clock(), 1);
    EXPECT_EQ(Number("T.child.x"), 100);
    EXPECT_EQ(Number("T.ended"), 0);
    Frames(1, 0.125f);
    EXPECT_EQ(Number("T.ended"), 1);
    // The default destroy-on-end detached the sequence from root.
    EXPECT_EQ(Sequence(), nullptr);
}

TEST_F(CompositionSequenceTest, PlayAtWaitsAndTheLastDelayFrameAdvancesByItsFullStep)
{
    // The first 0.25 s frame only uses up half the delay. The second ends the delay and still
    // moves the clock by its whole step instead of the zero left over.
    ASSERT_TRUE(Run("T.seq:PlayAt(0.5)"));
    Frames(1, 0.25f);
    EXPECT_EQ(Clock(), 0);
    Frames(1, 0.25f);
    EXPECT_EQ(Clock(), 0.25);
}

TEST_F(CompositionSequenceTest, FlagsDurationAndSpeedSetters)
{
    wf::CompositionSequence* seq = Sequence();
    ASSERT_NE(seq, nullptr);
    // SetUp's SetDuration gave kHasDuration; destroy-on-end is on without being set.
    EXPECT_EQ(seq->GetFlags(), uint32_t(wf::CompositionSequence::kDestroysOnEnd |
                                       wf::CompositionSequence::kHasDuration));
    // A speed of 1 does not set kSpeedSet.
    ASSERT_TRUE(Run("T.seq:SetSpeed(1)"));
    EXPECT_EQ(seq->GetFlags() & wf::CompositionSequence::kSpeedSet, 0u);
    ASSERT_TRUE(Run("T.seq:SetDestroysOnEnd(false) T.seq:SetCyclic(true) T.seq.duration = 3"));
    EXPECT_EQ(Text("T.seq:DestroysOnEnd()"), "false");
    EXPECT_EQ(Text("T.seq:IsCyclic()"), "true");
    EXPECT_EQ(Number("T.seq:GetDuration()"), 3);
    EXPECT_EQ(Text("T.seq.cyclic"), "true");
    // Without a duration the sequence never ends by itself.
    ASSERT_TRUE(Run("T.seq:SetZeroDuration() T.seq:SetCyclic(false) T.seq:SetDestroysOnEnd(true) T.seq:Play()"));
    EXPECT_EQ(Number("T.seq.duration"), 0);
    // Twenty frames are 5 s, far past any earlier duration. The clock stays 0 and the sequence
    // stays attached, but the child's own effector still runs to its end, x = 100.
    Frames(20, 0.25f);
    EXPECT_NE(Sequence(), nullptr);
    EXPECT_EQ(Clock(), 0);
    EXPECT_EQ(Number("T.child.x"), 100);
}

TEST_F(CompositionSequenceTest, RewindWithABooleanOrANumberReachesDifferentOperations)
{
    struct RewindCase {
        const char* call;
        double clock;
        double childX;
    };
    // true seeks to the end and false to the start. Numbers wrap by the duration of 1, so 2.5
    // gives 0.5, while 2.0, a whole number of runs, lands on the end. Negative and zero values
    // give 0. RewindChildren moves only the child and leaves the clock at 0.
    const std::vector<RewindCase> cases = {
        {"T.seq:Rewind(true)", 1, 100},    {"T.seq:Rewind(false)", 0, 0},
        {"T.seq:Rewind(0.5)", 0.5, 50},    {"T.seq:Rewind(2.5)", 0.5, 50},
        {"T.seq:Rewind(2.0)", 1, 100},     {"T.seq:Rewind(-1)", 0, 0},
        {"T.seq:Rewind(0)", 0, 0},         {"T.seq:RewindChildren(true)", 0, 100},
        {"T.seq:RewindChildren(0.25)", 0, 25},
    };
    for (const RewindCase& c : cases) {
        // Each row starts from the start with x set to -1, so a rewind that did not move the child
        // shows.
        ASSERT_TRUE(Run("T.seq:Rewind(false) T.child.x = -1\n" + std::string(c.call)));
        EXPECT_EQ(Clock(), c.clock) << c.call;
        EXPECT_EQ(Number("T.child.x"), c.childX) << c.call;
    }
    // A boolean rewind runs the children's effectors from where it put them.
    ASSERT_TRUE(Run("T.seq:Rewind(false)"));
    EXPECT_EQ(Text("T.child:GetEffector().paused"), "false");
    ASSERT_TRUE(Run("T.child:GetEffector():Stop() T.seq:Rewind(0.5)"));
    // A numeric rewind leaves a stopped effector paused, unlike the boolean rewind above.
    EXPECT_EQ(Text("T.child:GetEffector().paused"), "true");
}

TEST_F(CompositionSequenceTest, RewindingALoopingOrPingPongChildWrapsItsTime)
{
    struct SeekCase {
        int mode;
        double time;
        double x;      // right after the rewind
        double xLater; // a quarter second later
    };
    const std::vector<SeekCase> cases = {
        {4, 2.25, 25, 50},  // looping: 2.25 is 0.25 into the third run
        {4, 3.0, 100, 0},   // a whole number of runs ends on the end, then restarts
        {8, 1.5, 50, 25},   // ping-pong: one turn, now running backwards
        {8, 2.5, 50, 75},   // two turns: forwards again
        {0, 7.0, 100, 100}, // playing once: held at the end
    };
    // With no duration the sequence neither ends nor wraps, so only the child effector's mode
    // decides x.
    ASSERT_TRUE(Run("T.seq:SetZeroDuration() T.seq:Play()"));
    for (const SeekCase& c : cases) {
        const std::string rewind = "T.child:GetEffector():SetMode(" + std::to_string(c.mode) +
                                   ") T.child:GetEffector():Play() T.seq:RewindChildren(" +
                                   std::to_string(c.time) + ")";
        ASSERT_TRUE(Run(rewind));
        EXPECT_EQ(Number("T.child.x"), c.x) << rewind;
        Frames(1, 0.25f);
        EXPECT_EQ(Number("T.child.x"), c.xLater) << rewind;
    }
}

TEST_F(CompositionSequenceTest, RewindFarAheadOrWithoutAPositiveDurationEnds)
{
    // Even a huge target wraps into the range (0, 1].
    ASSERT_TRUE(Run("T.seq:Rewind(1e30)"));
    EXPECT_GT(Clock(), 0);
    EXPECT_LE(Clock(), 1);
    // Without a positive duration there is nothing to wrap by, so the clock takes 5 unchanged.
    for (const char* duration : {"0", "-2"}) {
        ASSERT_TRUE(Run(std::string("T.seq.duration = ") + duration + " T.seq:Rewind(5)"));
        EXPECT_EQ(Clock(), 5) << duration;
    }
    // In Lua 0/0 is NaN, and seeking to it leaves the clock at 0.
    ASSERT_TRUE(Run("T.seq.duration = 1 T.seq:Rewind(0/0)"));
    EXPECT_EQ(Clock(), 0);
}

TEST_F(CompositionSequenceTest, AHiddenSequenceRunsOnlyItsOwnEffector)
{
    // The sequence's effector shows it from 0.5 s to 2 s.
    ASSERT_TRUE(Run("T.seq.duration = 3\n"
                    "local effector = T.seq:GetEffector()\n"
                    "effector:SetLifeTime(0.5, 2)\n"
                    "effector:Play()\n"
                    "T.seq:Play()"));
    EXPECT_EQ(Text("T.seq.visible"), "false");
    Frames(1, 0.25f);
    EXPECT_EQ(Text("T.seq.visible"), "false");
    // While hidden, neither the clock nor the child advances.
    EXPECT_EQ(Clock(), 0);
    EXPECT_EQ(Number("T.child.x"), 0);
    Frames(1, 0.25f); // the effector reaches 0.5: visible again
    EXPECT_EQ(Text("T.seq.visible"), "true");
    // The frame that makes the sequence visible does not advance its clock yet.
    EXPECT_EQ(Clock(), 0);
    Frames(1, 0.25f);
    EXPECT_EQ(Clock(), 0.25);
    EXPECT_EQ(Number("T.child.x"), 25);

    // Rewinding takes the clock relative to the window's start.
    ASSERT_TRUE(Run("T.seq:Rewind(1.5)"));
    // 1.5 minus the window start of 0.5 gives 1.
    EXPECT_EQ(Clock(), 1);
    ASSERT_TRUE(Run("T.seq:Rewind(0.25)"));
    // A time before the window's start gives clock 0 and hides the sequence again.
    EXPECT_EQ(Clock(), 0);
    EXPECT_EQ(Text("T.seq.visible"), "false");
}

TEST_F(CompositionSequenceTest, BlendColoursReachGrandchildren)
{
    ASSERT_TRUE(Run("T.inner = CreateCompositionSequence()\n"
                    "T.leaf = CreateCompositionElement('none')\n"
                    "T.inner:AddElement(T.leaf)\n"
                    "T.seq:AddElement(T.inner)\n"
                    "T.sprite = CreateSprite() T.seq:Add(T.sprite)\n"
                    "T.seq:SetBlendColor(0x80FF2010)"));
    // One call on the outer sequence reaches its direct child, the nested sequence, that
    // sequence's element and a plain sprite added with Add.
    for (const char* target : {"T.seq", "T.child", "T.inner", "T.leaf", "T.sprite"})
        EXPECT_EQ(Number(std::string(target) + ".blendColor"), double(0x80FF2010u)) << target;
    // -1 reads back as 0xFFFFFFFF. Setting it on inner reaches inner's leaf but not its sibling
    // T.child.
    ASSERT_TRUE(Run("T.inner.blendColor = -1"));
    EXPECT_EQ(Number("T.leaf:GetBlendColor()"), double(0xFFFFFFFFu));
    EXPECT_EQ(Number("T.child.blendColor"), double(0x80FF2010u));
}

TEST_F(CompositionSequenceTest, LookupsAndParentInformation)
{
    // Only the first pair names two direct children. deep sits inside inner, and 'missing' names
    // no element, so neither later pair changes T.child's link.
    ASSERT_TRUE(Run("T.inner = CreateCompositionSequence() T.inner.name = 'inner'\n"
                    "T.deep = CreateCompositionElement('none') T.deep.name = 'deep'\n"
                    "T.inner:AddElement(T.deep)\n"
                    "T.seq:AddElement(T.inner)\n"
                    "local timer = CreateTimer(5, 'x') timer.name = 'timer' T.seq:Add(timer)\n"
                    "T.seq:RegisterParentInfo('child', 'inner')\n"
                    "T.seq:RegisterParentInfo('deep', 'child')\n"
                    "T.seq:RegisterParentInfo('child', 'missing')\n"
                    "T.seq:ResolveParentInformation()"));
    // The lookup searches nested sequences, but it skips the timer, which was added with Add and
    // not as an element.
    EXPECT_EQ(Text("T.seq:GetElementByName('deep').name"), "deep");
    EXPECT_EQ(Text("T.seq:GetElementByName('missing')"), "nil");
    EXPECT_EQ(Text("T.seq:GetElementByName('timer')"), "nil");
    EXPECT_EQ(Text("T.seq:GetElementByName('child'):GetEffector() ~= nil"), "true");

    wf::CompositionSequence* seq = Sequence();
    ASSERT_NE(seq, nullptr);
    wf::Element* child = seq->GetElementByName("child");
    wf::Element* inner = seq->GetElementByName("inner");
    wf::Element* deep = seq->GetElementByName("deep");
    EXPECT_EQ(child->GetLinkParent(), inner);
    // Not a direct child: the pair was dropped.
    EXPECT_EQ(deep->GetLinkParent(), nullptr);

    // The pairs are gone: registering nothing and resolving changes nothing.
    ASSERT_TRUE(Run("T.child:LinkTo(nil) T.seq:ResolveParentInformation()"));
    // Unlinking and resolving again leaves T.child unlinked, so no registered pair was kept to be
    // applied a second time.
    EXPECT_EQ(child->GetLinkParent(), nullptr);
}

TEST_F(CompositionSequenceTest, EndActionsAreReplacedAndCleared)
{
    // The new end action replaces the watcher's OnEnd, which therefore never counts.
    ASSERT_TRUE(Run("T.other = {}\n"
                    "function T.other:Done(seq) T.log = (T.log or '') .. 'other;' end\n"
                    "T.seq:SetEndAction('Done', T.other)\n"
                    "T.seq:SetDestroysOnEnd(false) T.seq:Play()"));
    Frames(5, 0.25f);
    EXPECT_EQ(Text("T.log"), "other;");
    EXPECT_EQ(Number("T.ended"), 0);
    // With the action cleared, the end passes silently; the kept sequence still pauses.
    ASSERT_TRUE(Run("T.seq:ClearEndAction() T.seq:Play()"));
    Frames(5, 0.25f);
    EXPECT_EQ(Text("T.log"), "other;");
    EXPECT_EQ(Text("T.seq.paused"), "true");
}

TEST_F(CompositionSequenceTest, AnEndActionMayDestroyOrReplayTheSequence)
{
    // The end action replays the sequence. Ten frames, 2.5 s, hold two ends at 1.25 s each, and
    // the sequence is left running.
    ASSERT_TRUE(Run("function T.watcher:Again(seq) T.ended = T.ended + 1 seq:Play() end\n"
                    "T.seq:SetEndAction('Again', T.watcher)\n"
                    "T.seq:SetDestroysOnEnd(false) T.seq:Play()"));
    Frames(10, 0.25f);
    EXPECT_EQ(Number("T.ended"), 2);
    EXPECT_EQ(Text("T.seq.paused"), "false");
    // An end action may destroy the sequence it is called for; it is gone from root after the next
    // end.
    ASSERT_TRUE(Run("function T.watcher:Gone(seq) seq:Destroy() end\n"
                    "T.seq:SetEndAction('Gone', T.watcher)"));
    Frames(5, 0.25f);
    EXPECT_EQ(Sequence(), nullptr);
}

TEST_F(CompositionSequenceTest, PlayStretchesShorterChildEffectorsToTheDuration)
{
    // Play stretches the child's 1 s effector to the 2 s duration.
    ASSERT_TRUE(Run("T.seq.duration = 2 T.seq:Play()"));
    auto* child = dynamic_cast<wf::CompositionElement*>(Sequence()->GetElementByName("child"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetEffector()->GetAnimationTime(), 2.0f);
    // A shorter duration does not shrink it back.
    ASSERT_TRUE(Run("T.seq.duration = 0.5 T.seq:Play()"));
    EXPECT_EQ(child->GetEffector()->GetAnimationTime(), 2.0f);
}

TEST_F(CompositionSequenceTest, TheClipperIsReachedThroughTheSecondBase)
{
    ASSERT_TRUE(Run("T.seq:SetClippingRect(1, 2, 30, 40)"));
    wf::CompositionSequence* seq = Sequence();
    EXPECT_TRUE(seq->IsClipping());
    EXPECT_EQ(seq->GetClippingRect().width, 30);
    // Copying seq's rectangle to another sequence before the reset does not stop ResetClippingRect
    // from ending seq's own clipping.
    ASSERT_TRUE(Run("T.other = CreateCompositionSequence() T.other:AssignClippingRect(T.seq)\n"
                    "T.seq:ResetClippingRect()"));
    EXPECT_FALSE(seq->IsClipping());
}

// Frame animations restart with the sequence's rewinds.
TEST(CompositionElementFrames, RewindsRestartAFrameAnimation)
{
    // The pool catches objects autoreleased while the element is built.
    ph::AutoreleasePool pool;
    auto texture = ph::AdoptReference(new test::MemoryTexture(64, 16, 64, 16));
    auto animation = ph::AdoptReference(new pr::Animation(texture.Get(), 4, 10.0f, 0, 0, 16, 16));
    auto element = scenetest::Make<wf::CompositionElement>(animation.Get());
    // A new element ignores the mouse and owns a paused effector parented to itself.
    EXPECT_TRUE(element->GetIgnoresMouse());
    EXPECT_EQ(element->GetEffector()->Parent(), element.Get());
    EXPECT_TRUE(element->GetEffector()->IsPaused());

    animation->SetFrame(2);
    // A boolean rewind puts the animation back on frame 0 and starts the effector.
    element->Rewind(false);
    EXPECT_EQ(animation->GetFrame(), 0);
    EXPECT_FALSE(element->GetEffector()->IsPaused());

    animation->SetFrame(3);
    animation->Stop();
    // A nonzero time leaves the stopped animation on its frame; only a time of 0 restarts it from
    // frame 0.
    element->Rewind(0.5f);
    EXPECT_EQ(animation->GetFrame(), 3);
    EXPECT_FALSE(animation->IsPlaying());
    element->Rewind(0.0f);
    EXPECT_EQ(animation->GetFrame(), 0);
    EXPECT_TRUE(animation->IsPlaying());
}

} // namespace

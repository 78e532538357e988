/*
 * Tests the invocation objects that pair a target pointer with a member function, taking no
 * argument or one. It covers making them with MakeInvocation and MakeInvocationArg, virtual and
 * multiple-base dispatch, null targets and members, scene targets that die first, and which holder
 * gets the first reference. Base, Derived and Both are plain ref-counted targets that log or count
 * their calls; SceneTarget is a wf::Object whose calls go to a global counter.
 */
#include "framework/script/InvocationImplArg.h"
#include "framework/script/InvocationImplVoid.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "foundation/Vector.h"
#include "framework/Object.h"

#include "tests/foundation/FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Deriving from RefCounter lets the tests show, through GetRefCount, that an invocation does not
// count its target.
class Base : public ph::RefCounter {
public:
    virtual void Poke() { log += "base poke;"; }
    // The cast truncates, so 7.9 logs as 7.
    void Note(float value) { log += "note " + std::to_string(static_cast<int>(value)) + ";"; }
    std::string log;
};

class Derived : public Base {
public:
    void Poke() override { log += "derived poke;"; }
    void Move(ph::Vector<float> to) { log += "move " + std::to_string(static_cast<int>(to.x)) + ";"; }
};

// A member of the second base needs a this-adjustment.
struct First {
    virtual ~First() = default;
    int first = 1;
};
struct Second {
    virtual ~Second() = default;
    void Mark() { marks += 1; }
    int marks = 0;
};
// Second is not the first base, so calling &Both::Mark means moving the pointer to the Second
// part. Without that move the call would not reach marks.
class Both : public ph::RefCounter, public First, public Second {};

TEST(InvocationImpl, CallsTheMemberOnItsTarget)
{
    ph::AutoreleasePool pool;
    Derived target;

    ph::Pointer<wf::Invocation> poke = wf::MakeInvocation<Derived>(&target, &Derived::Poke);
    // Poke is virtual, so an invocation through Base still runs Derived::Poke.
    ph::Pointer<wf::Invocation> basePoke = wf::MakeInvocation<Base>(&target, &Base::Poke);
    // A member of Base, stored in an invocation made for Derived.
    ph::Pointer<wf::InvocationArg<float>> note = wf::MakeInvocationArg<Derived, float>(&target, &Base::Note);
    ph::Pointer<wf::InvocationArg<ph::Vector<float>>> move =
        wf::MakeInvocationArg<Derived, ph::Vector<float>>(&target, &Derived::Move);
    poke->Invoke();
    basePoke->Invoke();
    note->Invoke(7.9f);
    move->Invoke(ph::Vector<float>(12, 0));
    EXPECT_EQ(target.log, "derived poke;derived poke;note 7;move 12;") << "virtual members dispatch";

    EXPECT_EQ(poke->GetTarget(), static_cast<void*>(&target));
    EXPECT_EQ(note->GetTarget(), static_cast<void*>(&target));
    // The count of 1 is the target's own creation reference; none of the invocations added one.
    EXPECT_EQ(target.GetRefCount(), 1) << "the target is not counted";

    Both both;
    ph::Pointer<wf::Invocation> mark = wf::MakeInvocation<Both>(&both, &Both::Mark);
    mark->Invoke();
    mark->Invoke();
    EXPECT_EQ(both.marks, 2);
    // first is left untouched, so Mark reached the Second part and nothing else.
    EXPECT_EQ(both.first, 1);
}

TEST(InvocationImpl, NullTargetOrMemberDoesNothing)
{
    Derived target;
    // Built directly, not by the makers, with either the target or the member null.
    wf::InvocationImplVoid<Derived> noTarget(nullptr, &Derived::Poke);
    wf::InvocationImplVoid<Derived> noMember(&target, nullptr);
    wf::InvocationImplArg<Derived, float> noArgTarget(nullptr, &Derived::Note);
    wf::InvocationImplArg<Derived, float> noArgMember(&target, nullptr);
    noTarget.Invoke();
    noMember.Invoke();
    noArgTarget.Invoke(1);
    noArgMember.Invoke(1);
    // No call reached the target.
    EXPECT_EQ(target.log, "");
    EXPECT_EQ(noTarget.GetTarget(), nullptr);
}

// A scene object counting the calls that reach it, after its death too.
int sceneCalls = 0;
class SceneTarget : public wf::Object {
public:
    void Poke() { ++sceneCalls; }
    void Note(float) { ++sceneCalls; }
};

// Nothing counts the target, and the scene may free it first (a screen's
// fade timer moved out of the screen by a script): each invocation notices
// it once with a log line and calls nothing.
TEST(InvocationImpl, ACallAfterTheSceneTargetDiedIsALoggedNoOp)
{
    ph::AutoreleasePool pool;
    sceneCalls = 0;
    // Made with new. The test holds the only reference and drops it below.
    auto* target = new SceneTarget;
    ph::Pointer<wf::Invocation> poke = wf::MakeInvocation(target, &SceneTarget::Poke);
    ph::Pointer<wf::InvocationArg<float>> note =
        wf::MakeInvocationArg<SceneTarget, float>(target, &SceneTarget::Note);
    // Invocations that go first leave nothing behind in the target.
    wf::MakeInvocation(target, &SceneTarget::Poke);
    ph::Pointer<wf::Invocation> early = wf::MakeInvocation(target, &SceneTarget::Poke);
    early.Reset();
    poke->Invoke();
    note->Invoke(1.0f);
    EXPECT_EQ(sceneCalls, 2);
    EXPECT_EQ(poke->GetTarget(), static_cast<void*>(target));

    // Dropping the only reference frees the target while poke and note still name it.
    target->Release();
    // The capture starts after the death, so it holds only the lines from the calls below.
    testfiles::LogCapture log;
    poke->Invoke();
    poke->Invoke();
    note->Invoke(2.0f);
    EXPECT_EQ(sceneCalls, 2);
    EXPECT_EQ(poke->GetTarget(), nullptr);
    EXPECT_EQ(note->GetTarget(), nullptr);
    // Three calls go through two invocations, and only the first call of each logs. GetTarget then
    // reads null.
    ASSERT_EQ(log.lines().size(), 2u) << "one line per invocation";
    EXPECT_NE(log.lines()[0].find("target object was destroyed"), std::string::npos);
}

TEST(InvocationImpl, MakersHandTheFirstReferenceToThePool)
{
    Derived target;
    ph::Pointer<wf::Invocation> kept;
    {
        ph::AutoreleasePool pool;
        // The maker returns a raw pointer whose single reference is already in the pool.
        wf::InvocationImplVoid<Derived>* made = wf::MakeInvocation(&target, &Derived::Poke);
        EXPECT_EQ(made->GetRefCount(), 1);
        EXPECT_EQ(pool.GetCount(), 1u);
        // Assigning to kept adds a second reference.
        kept = made;
        EXPECT_EQ(made->GetRefCount(), 2);
        // Made and dropped, so it lives only in the pool until the block ends.
        wf::MakeInvocationArg<Derived, float>(&target, &Derived::Note);
        EXPECT_EQ(pool.GetCount(), 2u);
    }
    ASSERT_TRUE(kept);
    // Once the pool is gone, kept alone holds the invocation, and it still calls its target.
    EXPECT_EQ(kept->GetRefCount(), 1) << "the caller's reference alone";
    kept->Invoke();
    EXPECT_EQ(target.log, "derived poke;");
}

} // namespace

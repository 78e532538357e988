/*
 * Tests the child list of scene composites: update and draw order, z sorting, removal during a
 * pass, reparenting and lookup by name. Each RecordingComposite writes prefixed entries into a
 * shared journal, and Only filters that journal by prefix into names in the order they occurred.
 * The helpers clear the journal before running a pass, so each result covers that one pass. The
 * members are destroyed root first, then the pool, then the journal, so deletion entries still
 * have a journal to land in.
 */
#include "SceneTestSupport.h"

#include "framework/ElementHitTestPredicate.h"

#include <gtest/gtest.h>

using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

class CompositeObjectTest : public ::testing::Test {
protected:
    // The returned pointer holds a reference besides root's, so the test can reach the child after
    // later passes.
    ph::Pointer<RecordingComposite> Child(const std::string& name, int z = 0)
    {
        ph::Pointer<RecordingComposite> child = Make<RecordingComposite>(name, &journal);
        child->SetZ(z);
        root->Add(child.Get());
        return child;
    }

    // Each call may pass a distinct stamp, so one Render is not mistaken for a repeat of the last.
    Strings DrawOrder(int frameStamp = 1)
    {
        journal.clear();
        root->Render(frameStamp);
        return Only(journal, "draw:");
    }

    Strings UpdateOrder()
    {
        journal.clear();
        root->update(0.01f);
        return Only(journal, "update:");
    }

    Journal journal;
    ph::AutoreleasePool pool;
    ph::Pointer<RecordingComposite> root = Make<RecordingComposite>("root", &journal);
};

TEST_F(CompositeObjectTest, UpdateVisitsChildrenFrontToBackAndAppendsWaitForTheNextFrame)
{
    ph::Pointer<RecordingComposite> a = Child("a");
    Child("b");
    ph::Pointer<RecordingComposite> late = Make<RecordingComposite>("late", &journal);
    a->onUpdate = [&](float) {
        root->Add(late.Get());
        return true;
    };
    // A child added during the pass is held back until the next update.
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "a", "b"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "a", "b", "late"}));
}

TEST_F(CompositeObjectTest, RemovalDuringThePassSkipsTheChildAndKeepsItAliveUntilThePoolDrains)
{
    // This inner pool collects what the pass autoreleases, so resetting it shows exactly when b is
    // freed.
    std::unique_ptr<ph::AutoreleasePool> framePool(new ph::AutoreleasePool);
    ph::Pointer<RecordingComposite> a = Child("a");
    // The temporary Pointer dies at the end of this line, leaving root's reference as the only
    // one.
    RecordingComposite* b = Child("b").Get(); // only the root holds it now
    Child("c");
    a->onUpdate = [&](float) {
        b->Destroy();
        return true;
    };
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "a", "c"}));
    // b is skipped during the pass and its slot is erased once the pass ends, but the object lives
    // on in the pool.
    EXPECT_EQ(root->GetChildCount(), 2u); // erased at the end of the same pass
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_TRUE(b->IsDead());
    EXPECT_EQ(Only(journal, "deleted:"), Strings{});
    framePool.reset();
    EXPECT_EQ(Only(journal, "deleted:"), Strings{"b"});
}

TEST_F(CompositeObjectTest, PausedDeadAndFinishedChildren)
{
    ph::Pointer<RecordingComposite> paused = Child("paused");
    ph::Pointer<RecordingComposite> pausedDead = Child("pausedDead");
    ph::Pointer<RecordingComposite> finished = Child("finished");
    paused->SetPaused(true);
    pausedDead->Stop();
    finished->onUpdate = [](float) { return false; };
    pausedDead->MarkDead();

    // A paused child is kept but not updated. A stopped child marked dead is dropped without an
    // update. A child whose update returns false is updated once and then dropped.
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "finished"}));
    ASSERT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(root->GetChildAt(0), paused.Get());
    EXPECT_EQ(finished->Parent(), nullptr);
    EXPECT_EQ(pausedDead->Parent(), nullptr);
    EXPECT_EQ(DrawOrder(), (Strings{"root", "paused"})); // paused is still drawn
}

TEST_F(CompositeObjectTest, DrawOrderFollowsZWithNegativeZBehindTheParent)
{
    struct Case {
        std::vector<std::pair<const char*, int>> children; // in the order added
        Strings drawn;
    };
    // Children with negative z are drawn before the parent and the rest after it, in rising z;
    // among equal z the later-added child is drawn first. So n1 and n2, both −2, come out as n2
    // then n1.
    const Case cases[] = {
        {{{"a", 0}, {"b", -1}}, {"b", "root", "a"}},
        {{{"front", 5}, {"back", -5}, {"mid", 1}}, {"back", "root", "mid", "front"}},
        // Equal z: the one added first is drawn last (on top).
        {{{"first", 0}, {"second", 0}, {"third", 0}}, {"root", "third", "second", "first"}},
        {{{"n1", -2}, {"n2", -2}, {"p", 0}}, {"n2", "n1", "root", "p"}},
    };
    for (const Case& c : cases) {
        root->RemoveAllChildren();
        for (const auto& [name, z] : c.children)
            Child(name, z);
        EXPECT_EQ(DrawOrder(), c.drawn) << c.drawn.front();
    }
}

TEST_F(CompositeObjectTest, EqualZKeepInsertionOrderInLongLists)
{
    // Far past the length up to which an unstable sort happens to keep order.
    Strings expected;
    for (int i = 0; i < 300; ++i) {
        // For i = 0, 1, 2 this gives −1, 0, 1 (14 mod 3 is 2), and the cycle repeats.
        const int z = (i * 7) % 3 - 1; // -1, 0 and 1 interleaved
        Child("c" + std::to_string(i), z);
    }
    for (int z = -1; z <= 1; ++z) {
        if (z == 0)
            expected.push_back("root");
        // Within each z the expected names run from the highest i down, with root placed between z
        // −1 and z 0.
        for (int i = 299; i >= 0; --i) {
            if ((i * 7) % 3 - 1 == z)
                expected.push_back("c" + std::to_string(i));
        }
    }
    EXPECT_EQ(DrawOrder(), expected);
}

TEST_F(CompositeObjectTest, ZChangesTakeEffectAtTheNextRender)
{
    ph::Pointer<RecordingComposite> a = Child("a", 1);
    Child("b", 2);
    EXPECT_EQ(DrawOrder(1), (Strings{"root", "a", "b"}));
    a->SetZ(3);
    // SetZ only flags the list. It still reads b, a, since the list holds the topmost child first
    // and drawing walks it from the back.
    EXPECT_EQ(root->GetChildAt(1), a.Get()); // not moved yet
    EXPECT_TRUE(root->NeedsSort());
    EXPECT_EQ(DrawOrder(2), (Strings{"root", "b", "a"}));
    EXPECT_FALSE(root->NeedsSort());
}

TEST_F(CompositeObjectTest, InsertMovesBetweenParentsAndIgnoresRepeats)
{
    ph::Pointer<RecordingComposite> other = Make<RecordingComposite>("other", &journal);
    ph::Pointer<RecordingComposite> a = Child("a");
    Child("b");
    journal.clear();
    // A repeated insert of a child is ignored outright and logs no addition.
    root->Insert(a.Get(), 2); // already a child: nothing, not even a move
    EXPECT_EQ(root->GetChildAt(0), a.Get());
    EXPECT_EQ(Only(journal, "added:"), Strings{});

    other->Add(a.Get());
    EXPECT_EQ(a->Parent(), other.Get());
    EXPECT_EQ(Only(journal, "added:"), Strings{"a"});
    // Moving a to another parent leaves a null slot in root, which the next render compacts.
    EXPECT_EQ(root->GetChildAt(0), nullptr); // emptied, compacted later
    EXPECT_EQ(DrawOrder(), (Strings{"root", "b"}));
    EXPECT_EQ(root->GetChildCount(), 1u);

    a->AttachTo(root.Get());
    a->Detach();
    EXPECT_EQ(a->Parent(), nullptr);
    // The pool keeps a reference after Detach, so a is not freed while the pool lives.
    EXPECT_GE(a->GetRefCount(), 2); // ours and the pool's
}

TEST_F(CompositeObjectTest, AnObjectCannotContainItselfOrAnAncestor)
{
    ph::Pointer<RecordingComposite> a = Child("a");
    ph::Pointer<RecordingComposite> b = Make<RecordingComposite>("b", &journal);
    a->Add(b.Get());
    for (wf::Object* refused : {static_cast<wf::Object*>(b.Get()), static_cast<wf::Object*>(a.Get()),
                                static_cast<wf::Object*>(root.Get())}) {
        // Each candidate would form a cycle, so every Add is refused.
        b->Add(refused);
        EXPECT_EQ(b->GetChildCount(), 0u) << refused->GetName();
    }
    // Inserting root under its own descendant is refused as well.
    a->Insert(root.Get(), 0);
    EXPECT_EQ(a->GetChildCount(), 1u);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "a", "b"}));
}

TEST_F(CompositeObjectTest, GetChildByNameSearchesDepthFirstPreOrder)
{
    ph::Pointer<RecordingComposite> first = Child("first");
    ph::Pointer<RecordingComposite> target = Child("target");
    ph::Pointer<RecordingComposite> deep = Make<RecordingComposite>("target", &journal);
    ph::Pointer<RecordingComposite> middle = Make<RecordingComposite>("middle", &journal);
    first->Add(middle.Get());
    middle->Add(deep.Get());
    // The search goes depth first and pre-order, so the match deep under first is found before the
    // direct child named target.
    EXPECT_EQ(root->GetChildByName("target", true), deep.Get());
    EXPECT_EQ(root->GetChildByName("target", false), target.Get());
    // Without recursion only direct children are looked at.
    EXPECT_EQ(root->GetChildByName("middle", false), nullptr);
    EXPECT_EQ(root->GetChildByName("Target", true), nullptr); // case matters
    target->Destroy();
    middle->Destroy();
    // Destroyed objects are no longer found.
    EXPECT_EQ(root->GetChildByName("target", true), nullptr);
}

TEST_F(CompositeObjectTest, DestroyingACompositeClearsItsChildrenParentLinks)
{
    ph::Pointer<RecordingComposite> survivor = Make<RecordingComposite>("survivor", &journal);
    {
        ph::Pointer<RecordingComposite> parent = Make<RecordingComposite>("parent", &journal);
        parent->Add(survivor.Get());
        EXPECT_EQ(survivor->Parent(), parent.Get());
    }
    EXPECT_EQ(Only(journal, "deleted:"), Strings{"parent"});
    // Deleting the parent cleared the child's link, so the calls below do not touch freed memory.
    EXPECT_EQ(survivor->Parent(), nullptr);
    survivor->Destroy(); // would reach the freed parent otherwise
    survivor->SetZ(4);
}

TEST_F(CompositeObjectTest, SortingAndCompactionWaitUntilThePassEnds)
{
    ph::Pointer<RecordingComposite> a = Child("a");
    RecordingComposite* b = Child("b").Get();
    ph::Pointer<RecordingComposite> c = Child("c");
    a->onUpdate = [&](float) {
        b->Destroy();
        c->SetZ(10);
        // Both ask for the list to be rearranged while the pass walks it.
        wf::ElementHitTestPredicate test(0, 0);
        wf::FindTopmostElement(root.Get(), test);
        root->SortChildren();
        root->CompactChildren();
        return true;
    };
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "a", "c"}));
    a->onUpdate = nullptr;
    EXPECT_EQ(DrawOrder(), (Strings{"root", "a", "c"}));
    // Once the pass is over, b is gone and c, now z 10, is topmost, which puts it at index 0.
    EXPECT_EQ(root->GetChildAt(0), c.Get());
}

TEST_F(CompositeObjectTest, RemovingEverythingFromInsideAPassIsSafe)
{
    ph::Pointer<RecordingComposite> a = Child("a");
    Child("b");
    Child("c");
    a->onUpdate = [&](float) {
        root->RemoveAllChildren();
        return true;
    };
    EXPECT_EQ(UpdateOrder(), (Strings{"root", "a"}));
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(a->Parent(), nullptr);
    // b and c, held only by root, are deleted by the time the pass returns. a survives through the
    // test's pointer.
    EXPECT_EQ(Only(journal, "deleted:"), (Strings{"b", "c"}));
}

TEST_F(CompositeObjectTest, TheScreenExceptionIsNotDrawnWithItsSubtree)
{
    ph::Pointer<RecordingComposite> screen = Child("screen");
    ph::Pointer<RecordingComposite> inner = Make<RecordingComposite>("inner", &journal);
    screen->Add(inner.Get());
    Child("other");
    {
        ph::Pointer<RecordingComposite> exception = Make<RecordingComposite>("screen", &journal);
        // The exception is a separate object that shares the child's name; while it is set, that
        // child and its subtree are left out of drawing.
        wf::SetScreenException(exception.Get());
        EXPECT_EQ(DrawOrder(), (Strings{"root", "other"}));
    }
    // Destroying the exception object clears the slot.
    EXPECT_EQ(wf::GetScreenException(), nullptr);
    // With the exception gone, screen is drawn again, after other, since it was added first.
    EXPECT_EQ(DrawOrder(), (Strings{"root", "other", "screen", "inner"}));
}

TEST_F(CompositeObjectTest, InstantDrawReachesTheWholeSubtree)
{
    ph::Pointer<RecordingComposite> a = Child("a");
    ph::Pointer<RecordingComposite> b = Make<RecordingComposite>("b", &journal);
    a->Add(b.Get());
    // The flag is pushed down to every descendant, not just direct children.
    root->SetInstantDraw(true);
    EXPECT_TRUE(root->GetInstantDraw());
    EXPECT_TRUE(a->GetInstantDraw());
    EXPECT_TRUE(b->GetInstantDraw());
}

TEST_F(CompositeObjectTest, InvisibleChildrenAndTheirSubtreesAreNotDrawn)
{
    ph::Pointer<RecordingComposite> a = Child("a");
    ph::Pointer<RecordingComposite> inner = Make<RecordingComposite>("inner", &journal);
    a->Add(inner.Get());
    Child("b");
    // Hiding a also hides everything beneath it.
    a->Hide();
    EXPECT_EQ(DrawOrder(), (Strings{"root", "b"}));
    a->Show();
    journal.clear();
    // RenderChildren draws the children without the root itself.
    root->RenderChildren(2);
    EXPECT_EQ(Only(journal, "draw:"), (Strings{"b", "a", "inner"}));
}

} // namespace

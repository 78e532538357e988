/*
 * Tests the intrusive reference count of foundation objects. A new object starts at one and is
 * deleted by the release that reaches zero. Pointer holds one reference per non-null instance,
 * ReleaseAndClear releases a raw pointer and nulls it, and AutoreleasePool releases the references
 * handed to it when the pool ends. Probe logs its name on deletion so the tests can check which
 * objects died and in what order; Data is checked with an empty buffer and a non-empty one.
 */
#include "foundation/AutoreleasePool.h"
#include "foundation/Data.h"
#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records its destruction (and runs an optional action while dying) so tests
// can see exactly when and in which order objects are deleted.
class Probe : public ph::RefCounter {
public:
    // log must outlive the probe, because the destructor writes to it.
    Probe(std::vector<std::string>& log, std::string name, std::function<void()> onDestroy = {})
        : log_(log), name_(std::move(name)), onDestroy_(std::move(onDestroy)) {}
    ~Probe() override
    {
        // The name is logged before onDestroy runs, so anything done while dying appears after the
        // dying object in the log.
        log_.push_back(name_);
        if (onDestroy_)
            onDestroy_();
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    std::function<void()> onDestroy_;
};

TEST(RefCounter, CountStartsAtOneAndLastReleaseDeletes)
{
    std::vector<std::string> deleted;
    auto* probe = new Probe(deleted, "a");
    EXPECT_EQ(probe->GetRefCount(), 1);
    // One AddRef and one Release cancel out; only releasing the initial reference deletes the
    // object.
    probe->AddRef();
    probe->Release();
    EXPECT_EQ(probe->GetRefCount(), 1);
    EXPECT_TRUE(deleted.empty());
    probe->Release();
    EXPECT_EQ(deleted, std::vector<std::string>{"a"});
}

TEST(Pointer, HoldsOneReferenceAndReleasesOnReset)
{
    std::vector<std::string> deleted;
    auto* probe = new Probe(deleted, "a");
    {
        // Building from a raw pointer adds a reference, 1 from new plus 1. A copy adds another; a
        // move takes the source's reference without adding one and leaves the source null.
        ph::Pointer<Probe> pointer(probe);
        EXPECT_EQ(probe->GetRefCount(), 2);
        ph::Pointer<Probe> copy(pointer);
        EXPECT_EQ(probe->GetRefCount(), 3);
        ph::Pointer<Probe> moved(std::move(copy));
        EXPECT_EQ(probe->GetRefCount(), 3);
        EXPECT_EQ(copy, nullptr);
    }
    // Leaving the scope released one reference per non-null Pointer, bringing the count back to
    // the initial 1.
    EXPECT_EQ(probe->GetRefCount(), 1);
    probe->Release();
    EXPECT_EQ(deleted.size(), 1u);
}

TEST(Pointer, AssignmentReferencesTheNewObjectBeforeReleasingTheOld)
{
    std::vector<std::string> deleted;
    ph::Pointer<Probe> pointer;
    {
        auto* probe = new Probe(deleted, "self");
        pointer = probe;
        probe->Release(); // the pointer is now the only owner
    }
    // Self-assignment through a raw pointer and through a copy must not delete.
    pointer = pointer.Get();
    const ph::Pointer<Probe>& alias = pointer;
    pointer = alias;
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(pointer->GetRefCount(), 1);

    auto* next = new Probe(deleted, "next");
    // The new object is referenced before "self" loses its only reference, so "self" dies here.
    // After the Release below, "next" keeps only the pointer's reference.
    pointer = next;
    next->Release();
    EXPECT_EQ(deleted, std::vector<std::string>{"self"});
    pointer = nullptr;
    EXPECT_EQ(deleted, (std::vector<std::string>{"self", "next"}));
}

TEST(Pointer, ReleaseAndClearReleasesOnceAndNulls)
{
    std::vector<std::string> deleted;
    Probe* raw = new Probe(deleted, "a");
    ph::ReleaseAndClear(raw);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(deleted.size(), 1u);
    ph::ReleaseAndClear(raw); // null: nothing happens
    EXPECT_EQ(deleted.size(), 1u);
}

TEST(AutoreleasePool, ReleasesInHandOverOrderOncePerHandOver)
{
    std::vector<std::string> deleted;
    Probe* kept = nullptr;
    {
        ph::AutoreleasePool pool;
        EXPECT_EQ(ph::AutoreleasePool::Current(), &pool);
        // Autorelease returns its argument, so an object can be created and handed over in one
        // expression and still be used.
        ph::Autorelease(new Probe(deleted, "first"));
        ph::Autorelease(new Probe(deleted, "second"));
        kept = ph::Autorelease(new Probe(deleted, "kept"));
        kept->AddRef(); // somebody took a reference before the pool ended

        // twice has 2 references and hands both over. GetCount counts hand-overs, so there are
        // five in all.
        auto* twice = new Probe(deleted, "twice");
        twice->AddRef();
        twice->Autorelease();
        twice->Autorelease();
        EXPECT_EQ(pool.GetCount(), 5u);
    }
    // The pool releases once per hand-over, in the order given: kept drops from 2 to 1 and
    // survives, and twice reaches 0 on its second release.
    EXPECT_EQ(deleted, (std::vector<std::string>{"first", "second", "twice"}));
    EXPECT_EQ(kept->GetRefCount(), 1);
    kept->Release();
    // With no pool open, Current is null again.
    EXPECT_EQ(ph::AutoreleasePool::Current(), nullptr);
}

TEST(AutoreleasePool, NestedPoolsDrainInnerObjectsFirst)
{
    std::vector<std::string> deleted;
    {
        ph::AutoreleasePool outer;
        ph::Autorelease(new Probe(deleted, "outer"));
        {
            ph::AutoreleasePool inner;
            ph::Autorelease(new Probe(deleted, "inner"));
        }
        // Closing the inner pool drains only its own objects and makes the outer pool current
        // again.
        EXPECT_EQ(deleted, std::vector<std::string>{"inner"});
        EXPECT_EQ(ph::AutoreleasePool::Current(), &outer);
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"inner", "outer"}));
}

TEST(AutoreleasePool, DestructorDuringDrainHandsOverToEnclosingPool)
{
    std::vector<std::string> deleted;
    {
        ph::AutoreleasePool outer;
        {
            ph::AutoreleasePool inner;
            // This destructor runs while the inner pool drains. Its hand-over goes to the outer
            // pool, so "late" dies only when the outer pool ends.
            ph::Autorelease(new Probe(deleted, "dying", [&] {
                ph::Autorelease(new Probe(deleted, "late"));
            }));
        }
        EXPECT_EQ(deleted, std::vector<std::string>{"dying"});
        EXPECT_EQ(outer.GetCount(), 1u);
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"dying", "late"}));
}

TEST(AutoreleasePool, HandOverWithoutAPoolKeepsTheObject)
{
    ASSERT_EQ(ph::AutoreleasePool::Current(), nullptr);
    std::vector<std::string> deleted;
    auto* probe = new Probe(deleted, "orphan");
    testing::internal::CaptureStderr();
    // Without a pool, the object is returned with its count unchanged and a message naming
    // autorelease goes to stderr; the caller still owns the reference.
    EXPECT_EQ(ph::Autorelease(probe), probe);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("autorelease"), std::string::npos);
    EXPECT_TRUE(deleted.empty());
    EXPECT_EQ(probe->GetRefCount(), 1);
    probe->Release();
    EXPECT_EQ(deleted.size(), 1u);
}

TEST(Data, EmptyBufferHasNoMemory)
{
    // A count of 0 allocates nothing, so GetData is null.
    auto* empty = new ph::Data<char>(0);
    EXPECT_EQ(empty->GetCount(), 0u);
    EXPECT_EQ(empty->GetData(), nullptr);
    empty->Release();

    ph::Pointer<ph::Data<unsigned int>> words(new ph::Data<unsigned int>(4));
    words->Release(); // the pointer keeps it
    ASSERT_NE(words->GetData(), nullptr);
    words->GetData()[3] = 0xDEADBEEF;
    EXPECT_EQ(words->GetCount(), 4u);
    EXPECT_EQ(words->GetData()[3], 0xDEADBEEFu);
}

} // namespace

#include "foundation/AutoreleasePool.h"

#include "foundation/Log.h"
#include "foundation/RefCounter.h"

#include <deque>

namespace ph {

namespace {

// Function-local so the stack exists before any static object could open a pool.
std::deque<AutoreleasePool*>& PoolStack()
{
    static std::deque<AutoreleasePool*> stack;
    return stack;
}

AutoreleasePool* currentPool = nullptr;

} // namespace

AutoreleasePool::AutoreleasePool()
{
    PoolStack().push_back(this);
    currentPool = this;
}

AutoreleasePool::~AutoreleasePool()
{
    // Leave the stack first: destructors that run during the drain and hand
    // objects over reach the enclosing pool, not this one.
    auto& stack = PoolStack();
    if (!stack.empty())
        stack.pop_back();
    currentPool = stack.empty() ? nullptr : stack.back();

    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i)
        objects_[i]->Release();
}

AutoreleasePool* AutoreleasePool::Current()
{
    return currentPool;
}

void AutoreleasePool::Add(RefCounter* object)
{
    if (!object)
        return;
    if (!currentPool) {
        PH_LOG(kLogError) << "object handed to an autorelease pool while none exists; it is kept";
        return;
    }
    currentPool->objects_.push_back(object);
}

RefCounter* RefCounter::Autorelease()
{
    AutoreleasePool::Add(this);
    return this;
}

} // namespace ph

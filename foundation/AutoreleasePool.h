#pragma once

#include <cstddef>
#include <vector>

namespace ph {

class RefCounter;

// A scoped pool of references. Constructing one makes it the innermost
// ("current") pool; destroying it releases each object handed to it once per
// hand-over, in hand-over order. Pools must end in reverse order of creation,
// which scoping guarantees.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost pool, or null when none exists.
    static AutoreleasePool* Current();

    // Takes over one reference the caller owns. With no pool at all the object
    // is kept alive (a leak is safer than freeing what the caller still uses)
    // and an error line is written.
    static void Add(RefCounter* object);

    size_t GetCount() const { return objects_.size(); }

private:
    std::vector<RefCounter*> objects_;
};

} // namespace ph

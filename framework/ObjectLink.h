#pragma once

#include "foundation/RefCounter.h"
#include "framework/Object.h"

namespace wf {

// A link to an object that does not count it: it becomes null when the
// object is destroyed, so the holder finds null instead of a freed object.
// For holders that must not own what they point at (a member-function
// invocation and its target).
class ObjectLink {
public:
    ObjectLink() = default;
    explicit ObjectLink(Object* object) : watch_(object) {}

    Object* Get() const { return static_cast<Object*>(watch_.Get()); }
    void Reset(Object* object) { watch_.Reset(object); }

private:
    ph::ObjectWatch watch_;
};

} // namespace wf

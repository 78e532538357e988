#pragma once

#include "framework/Object.h"
#include "framework/ObjectLink.h"

#include <type_traits>

namespace wf {

// The target of a member-function invocation, not counted. A scene object
// clears the link when it is destroyed, so a call after that is a logged
// no-op; a target of another class stays the caller's promise to outlive
// the invocation.
template <class C, bool = std::is_base_of<Object, C>::value>
class InvocationTarget {
public:
    explicit InvocationTarget(C* target) : target_(target) {}
    C* Get() const { return target_; }
    bool TakeGone() { return false; }

private:
    C* target_;
};

template <class C>
class InvocationTarget<C, true> {
public:
    explicit InvocationTarget(C* target) : target_(target), link_(target) {}
    // Null once the target was destroyed.
    C* Get() const { return link_.Get() ? target_ : nullptr; }
    // True once, at the first call after the target was destroyed.
    bool TakeGone()
    {
        if (!target_ || link_.Get())
            return false;
        target_ = nullptr;
        return true;
    }

private:
    C* target_;
    ObjectLink link_;
};

// The log line of a call whose target was destroyed.
void LogInvocationTargetGone();

} // namespace wf

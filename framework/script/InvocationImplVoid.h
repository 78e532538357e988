#pragma once

#include "foundation/RefCounter.h"
#include "framework/script/Invocation.h"
#include "framework/script/InvocationTarget.h"

namespace wf {

// Calls a member function of an engine object. The target is not counted:
// whoever owns the invocation also owns the target (directly or through the
// scene tree). A scene object that dies first is noticed: the call is then
// a logged no-op (InvocationTarget).
template <class C>
class InvocationImplVoid : public Invocation {
public:
    using Method = void (C::*)();

    InvocationImplVoid(C* target, Method method) : target_(target), method_(method) {}

    void* GetTarget() const override { return target_.Get(); }

    // GCC's vptr check misreads a member of a second polymorphic base (a
    // legal call after the this-adjustment) as a call on the wrong type.
    __attribute__((no_sanitize("vptr")))
    void Invoke() override
    {
        if (target_.TakeGone())
            LogInvocationTargetGone();
        C* target = target_.Get();
        if (target && method_)
            (target->*method_)();
    }

private:
    InvocationTarget<C> target_; // not owned, see above
    Method method_;
};

// A new member-function invocation whose first reference belongs to the
// current autorelease pool: the caller keeps it with a ph::Pointer. The
// member may be declared in a base of C (&Element::Destroy).
template <class C>
InvocationImplVoid<C>* MakeInvocation(C* target, typename InvocationImplVoid<C>::Method method)
{
    return ph::Autorelease(new InvocationImplVoid<C>(target, method));
}

} // namespace wf

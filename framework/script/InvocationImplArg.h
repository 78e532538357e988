#pragma once

#include "foundation/RefCounter.h"
#include "framework/script/InvocationArg.h"
#include "framework/script/InvocationTarget.h"

#include <utility>

namespace wf {

// Calls a member function of an engine object with the invocation's
// argument. The target is not counted: whoever owns the invocation also owns
// the target (directly or through the scene tree). A scene object that dies
// first is noticed: the call is then a logged no-op (InvocationTarget).
template <class C, class T>
class InvocationImplArg : public InvocationArg<T> {
public:
    using Method = void (C::*)(T);

    InvocationImplArg(C* target, Method method) : target_(target), method_(method) {}

    void* GetTarget() const override { return target_.Get(); }

    // GCC's vptr check misreads a member of a second polymorphic base (a
    // legal call after the this-adjustment) as a call on the wrong type.
    __attribute__((no_sanitize("vptr")))
    void Invoke(T argument) override
    {
        if (target_.TakeGone())
            LogInvocationTargetGone();
        C* target = target_.Get();
        if (target && method_)
            (target->*method_)(std::move(argument));
    }

private:
    InvocationTarget<C> target_; // not owned, see above
    Method method_;
};

// A new member-function invocation whose first reference belongs to the
// current autorelease pool: the caller keeps it with a ph::Pointer.
//   wf::MakeInvocationArg<wf::Element, float>(element, &wf::Element::SetOpacity)
template <class C, class T>
InvocationImplArg<C, T>* MakeInvocationArg(C* target, typename InvocationImplArg<C, T>::Method method)
{
    return ph::Autorelease(new InvocationImplArg<C, T>(target, method));
}

} // namespace wf

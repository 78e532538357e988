#pragma once

#include "foundation/RefCounter.h"

namespace wf {

// A call to be made later with one argument of type T (a control's action
// with the control, an event listener with the event). See Invocation.
template <class T>
class InvocationArg : public ph::RefCounter {
public:
    // The engine object a member-function invocation calls; null otherwise.
    virtual void* GetTarget() const { return nullptr; }
    virtual void Invoke(T argument) {}
};

} // namespace wf

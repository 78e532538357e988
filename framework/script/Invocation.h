#pragma once

#include "foundation/RefCounter.h"

namespace wf {

// A call to be made later without an argument (a timer's action, a screen's
// fade-out end). Holders keep invocations through ph::Pointer and call Invoke
// without knowing whether it reaches an engine object or Lua; Invoke returns
// normally whatever the callee does.
class Invocation : public ph::RefCounter {
public:
    // The engine object a member-function invocation calls; null otherwise.
    virtual void* GetTarget() const { return nullptr; }
    virtual void Invoke() {}
};

} // namespace wf

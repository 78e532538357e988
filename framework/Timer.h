#pragma once

#include "foundation/Pointer.h"
#include "framework/Object.h"
#include "framework/script/Invocation.h"
#include "framework/script/InvocationArg.h"

namespace wf {

// Calls an invocation after a delay, once or every interval. A timer counts
// down only in its parent's update pass: one that is not a composite's child
// never fires, and a paused one keeps its remaining time.
class Timer : public Object {
public:
    // Each takes a reference to the given invocation (null is allowed) and
    // leaves the other action unset.
    Timer(Invocation* action, float delay);
    // The echo action is called with the timer itself.
    Timer(InvocationArg<Timer*>* echoAction, float delay);
    ~Timer() override;

    // Counts down; on firing calls the action, then the echo action. A
    // one-shot timer then asks its parent to drop it; a cyclic one re-arms
    // with the overshoot carried over, so the period does not drift.
    bool update(float dt) override;

    float GetTimeToFire() const { return timeToFire_; }
    // Also becomes the interval of a cyclic timer.
    void SetTimeToFire(float t);
    bool IsCyclic() const { return cyclic_; }
    void SetCyclic(bool cyclic) { cyclic_ = cyclic; }
    float GetInterval() const { return interval_; }

private:
    bool cyclic_ = false;
    float interval_;
    float timeToFire_;
    ph::Pointer<Invocation> action_;
    ph::Pointer<InvocationArg<Timer*>> echoAction_;
};

} // namespace wf

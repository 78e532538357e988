/*
 * Counts a delay down in update and, on reaching zero, fires the action and the echo action, then
 * re-arms a cyclic timer by adding the interval.
 */
#include "framework/Timer.h"

namespace wf {

Timer::Timer(Invocation* action, float delay)
    : interval_(delay), timeToFire_(delay), action_(action)
{
}

Timer::Timer(InvocationArg<Timer*>* echoAction, float delay)
    : interval_(delay), timeToFire_(delay), echoAction_(echoAction)
{
}

Timer::~Timer() = default;

void Timer::SetTimeToFire(float t)
{
    interval_ = t;
    timeToFire_ = t;
}

bool Timer::update(float dt)
{
    timeToFire_ -= dt;
    if (timeToFire_ > 0.0f)
        return !dead_;

    // The callbacks may drop every other reference to this timer.
    const ph::Pointer<Timer> keepAlive(this);
    if (action_) {
        const ph::Pointer<Invocation> action = action_;
        action->Invoke();
    }
    if (echoAction_) {
        const ph::Pointer<InvocationArg<Timer*>> echo = echoAction_;
        echo->Invoke(this);
    }
    if (!cyclic_)
        return false;
    // Adding rather than resetting keeps the overshoot: with an interval of 1.0 and a time of
    // -0.25 after a late frame, the next firing comes in 0.75.
    timeToFire_ += interval_;
    return !dead_;
}

} // namespace wf

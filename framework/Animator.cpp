/*
 * Plays keyframe traces onto the parent element. SetKey, reserve, SetLifeTime and Shift build the
 * seven traces and extend totalTime_. Play sorts the traces, moves to the start (or, reversed, the
 * finish) and calls Go. Each update first counts down any start delay, then Advance gathers dt
 * into frame steps, moves currentTime_ forward or back, and at either end turns round, loops or
 * stops. Every value goes through Apply, which rechecks the write target per trace, and
 * ApplyLifeTime then sets the parent's visibility.
 */
#include "framework/Animator.h"

#include "foundation/Log.h"
#include "framework/Element.h"
#include "framework/PeriodicTime.h"

#include <algorithm>

namespace wf {

namespace {

using ElementSetter = void (Element::*)(float);

// In trace order (id 1 first).
const ElementSetter kSetters[kAnimationTraceCount] = {
    &Element::SetX,
    &Element::SetY,
    &Element::SetAngle,
    &Element::SetOpacity,
    static_cast<ElementSetter>(&Element::SetScale),
    &Element::SetScaleX,
    &Element::SetScaleY,
};

// A reservation larger than this is a script's mistake (a negative count
// wrapped to four billion), not a plan.
const uint32_t kMaxReservedKeys = 1u << 20;

} // namespace

Animator::Animator()
{
    paused_ = true;
    visible_ = false;
}

Animator::~Animator() = default;

void Animator::OnAddedToParent()
{
    Object* parent = Parent();
    // A parent that is not an element leaves boundTo_ null, so no trace value is ever written.
    boundTo_ = parent ? parent->AsElement() : nullptr;
}

void Animator::UnbindSetters()
{
    boundTo_ = nullptr;
}

bool Animator::CheckParent()
{
    Object* parent = Parent();
    // Drops a binding whose element is no longer the parent; the result still reports any parent,
    // so the lifetime window can act under a non-element.
    if (boundTo_ && (!parent || parent->AsElement() != boundTo_))
        UnbindSetters();
    return parent != nullptr;
}

Element* Animator::WriteTarget() const
{
    // Checked before every write: a setter may end the element's life or
    // move this animator, and nothing then reaches the element again.
    const Object* parent = Parent();
    if (!boundTo_ || !parent || parent->AsElement() != boundTo_)
        return nullptr;
    return const_cast<Element*>(boundTo_);
}

void Animator::Apply(int32_t index, float t)
{
    // index is 0..6; every caller loops over kAnimationTraceCount.
    const ElementSetter setter = kSetters[index];
    float value;
    if (!traces_[index].Evaluate(t, value))
        return;
    // Rechecked for each trace, because the previous trace's setter may have moved or freed this
    // animator's parent.
    if (Element* element = WriteTarget())
        (element->*setter)(value);
}

void Animator::SetKey(int32_t id, float time, float value)
{
    if (!IsValidTraceID(id)) {
        PH_LOG(ph::kLogError) << "animator key for trace " << id
                              << " refused: trace ids run from 1 to 7";
        return;
    }
    traces_[id - 1].AddKey(time, value);
    // Trace id 3 sets bit 2 (0x4). totalTime_ only grows: a key at 2.5 raises 2.0 to 2.5.
    keyedTraces_ |= 1u << (id - 1);
    totalTime_ = std::max(totalTime_, time);
}

void Animator::reserve(int32_t id, uint32_t count)
{
    if (!IsValidTraceID(id)) {
        PH_LOG(ph::kLogError) << "animator reservation for trace " << id
                              << " refused: trace ids run from 1 to 7";
        return;
    }
    // The limit is 1 << 20, that is 1048576 keys.
    if (count > kMaxReservedKeys) {
        PH_LOG(ph::kLogError) << "animator reservation of " << count << " keys refused";
        return;
    }
    traces_[id - 1].Reserve(count);
}

void Animator::EraseAllKeys()
{
    for (AnimationTrace& trace : traces_)
        trace.Clear();
    // totalTime_ and the lifetime are kept.
    keyedTraces_ = 0;
}

void Animator::Shift(float dt)
{
    for (AnimationTrace& trace : traces_)
        trace.Shift(dt);
    totalTime_ += dt;
}

void Animator::setFPS(float fps)
{
    // 30 fps gives an interval of about 0.0333 s; NaN fails the test and gives 0.
    frameInterval_ = fps > 0.0f ? 1.0f / fps : 0.0f;
}

void Animator::SetLifeTime(float from, float to)
{
    state_ |= kLifeTimeSet;
    lifeFrom_ = from;
    lifeTo_ = to;
    totalTime_ = std::max(totalTime_, to);
}

void Animator::Play()
{
    if (!CheckParent())
        return;
    for (AnimationTrace& trace : traces_)
        trace.Sort();
    // Reversed playback begins at the last key.
    if (mode_ & kReverse)
        SetToFinish();
    else
        SetToStart();
    Go();
}

void Animator::PlayAt(float delay)
{
    state_ |= kDelayPending;
    startDelay_ = delay;
    Play();
}

void Animator::SetToStart()
{
    if (CheckParent()) {
        // A setter may release this animator; the held reference keeps it alive to the loop's end.
        const ph::Pointer<Animator> keepAlive(this);
        for (int32_t i = 0; i < kAnimationTraceCount; ++i) {
            AnimationTrace& trace = traces_[i];
            if (!HasKeys(i))
                continue;
            trace.SetCursorToFirst();
            // Clamped at 0, where currentTime_ begins, for traces shifted to negative times.
            Apply(i, std::max(trace.GetStartTime(), 0.0f));
        }
    }
    currentTime_ = 0.0f;
    accumulator_ = 0.0f;
    Stop();
    ApplyLifeTime();
}

void Animator::SetToFinish()
{
    if (CheckParent()) {
        const ph::Pointer<Animator> keepAlive(this);
        for (int32_t i = 0; i < kAnimationTraceCount; ++i) {
            AnimationTrace& trace = traces_[i];
            if (!HasKeys(i))
                continue;
            trace.SetCursorToLast();
            // Clamped to totalTime_, which may have been set below the trace's last key.
            Apply(i, std::min(trace.GetEndTime(), totalTime_));
        }
    }
    currentTime_ = totalTime_;
    accumulator_ = 0.0f;
    Stop();
    ApplyLifeTime();
}

void Animator::Seek(float time)
{
    // Not-a-number counts as 0.
    float t = time > 0.0f ? time : 0.0f;
    // Only times beyond totalTime_ wrap; exactly totalTime_ stays at the end.
    if ((mode_ & kLoop) && totalTime_ > 0.0f) {
        if (t > totalTime_) {
            t = WrapIntoPeriod(t, totalTime_);
        }
    } else if ((mode_ & kPingPong) && totalTime_ > 0.0f) {
        if (t > totalTime_) {
            bool odd;
            t = WrapIntoPeriod(t, totalTime_, &odd);
            // Each wrap turns the direction round and clears the other bits.
            mode_ = kPingPong | ((mode_ & kReverse) ^ (odd ? kReverse : 0));
        }
    } else {
        t = std::min(t, totalTime_);
    }

    if (CheckParent()) {
        const ph::Pointer<Animator> keepAlive(this);
        for (int32_t i = 0; i < kAnimationTraceCount; ++i) {
            const AnimationTrace& trace = traces_[i];
            if (!HasKeys(i))
                continue;
            const float start = trace.GetStartTime();
            const float end = trace.GetEndTime();
            // Each trace is clamped to its own span: keys from 1 to 3 at t = 0.5 give the value at
            // 1.
            Apply(i, t < start ? start : (t > end ? end : t));
        }
    }
    currentTime_ = t;
    accumulator_ = 0.0f;
    ApplyLifeTime();
}

bool Animator::update(float dt)
{
    if (state_ & kDelayPending) {
        startDelay_ -= dt;
        // While delayed, nothing advances; time beyond the delay is not carried into the first
        // step.
        if (startDelay_ > 0.0f)
            return !dead_;
        state_ &= ~kDelayPending;
    }
    Advance(dt);
    ApplyLifeTime();
    return !dead_;
}

void Animator::Advance(float dt)
{
    if (!CheckParent())
        return;
    accumulator_ += dt;
    // With a 0.1 s interval and 0.04 s updates, the third update steps by the whole 0.12 gathered.
    if (accumulator_ < frameInterval_)
        return;
    const float step = accumulator_;
    accumulator_ = 0.0f;

    if (mode_ & kReverse) {
        currentTime_ -= step;
        if (currentTime_ >= 0.0f) {
            ApplyAll(currentTime_);
        } else if (mode_ & kPingPong) {
            // Clears kReverse and kLoop, so the next pass runs forward.
            mode_ = kPingPong;
            SetToStart();
            Go();
        } else if (mode_ & kLoop) {
            SetToFinish();
            Go();
        } else {
            // Plain reverse stops at the first values.
            SetToStart();
        }
        return;
    }
    currentTime_ += step;
    // Exactly totalTime_ still plays as a normal frame; only beyond it does the mode decide.
    if (currentTime_ <= totalTime_) {
        ApplyAll(currentTime_);
    } else if (mode_ & kPingPong) {
        mode_ = kPingPong | kReverse;
        SetToFinish();
        Go();
    } else if (mode_ & kLoop) {
        SetToStart();
        Go();
    } else {
        SetToFinish();
    }
}

void Animator::ApplyAll(float t)
{
    const ph::Pointer<Animator> keepAlive(this);
    for (int32_t i = 0; i < kAnimationTraceCount; ++i) {
        if (HasKeys(i))
            Apply(i, t);
    }
}

void Animator::ApplyLifeTime()
{
    if (!(state_ & kLifeTimeSet))
        return;
    // A window 1..3 hides the parent at 3.5 and shows it at 3.
    if (Object* parent = Parent())
        parent->SetVisible(lifeFrom_ <= currentTime_ && currentTime_ <= lifeTo_);
}

} // namespace wf

#include "framework/AnimationTrace.h"

#include <algorithm>

namespace wf {

void AnimationTrace::AddKey(float time, float value)
{
    keys_.push_back(Key{time, value});
    startTime_ = std::min(startTime_, time);
    endTime_ = std::max(endTime_, time);
    dirty_ = true;
}

void AnimationTrace::Sort()
{
    if (!dirty_ || keys_.empty())
        return;
    // Stable: keys of equal time keep the order they were set in, which
    // makes a jump (two keys at one time) play as written.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    dirty_ = false;
}

void AnimationTrace::Clear()
{
    keys_.clear();
    startTime_ = FLT_MAX;
    endTime_ = 0.0f;
    cursor_ = 0;
    dirty_ = false;
}

void AnimationTrace::Shift(float dt)
{
    if (keys_.empty())
        return;
    for (Key& key : keys_)
        key.time += dt;
    startTime_ += dt;
    endTime_ += dt;
}

bool AnimationTrace::Evaluate(float t, float& value)
{
    const uint32_t count = static_cast<uint32_t>(keys_.size());
    if (count == 0)
        return false;
    if (t >= endTime_) {
        cursor_ = count - 1;
        value = keys_[cursor_].value;
        return true;
    }
    if (t <= startTime_) {
        cursor_ = 0;
        value = keys_[0].value;
        return true;
    }
    if (cursor_ >= count)
        cursor_ = count - 1;
    while (cursor_ > 0 && t < keys_[cursor_].time)
        --cursor_;
    while (cursor_ + 1 < count && t > keys_[cursor_ + 1].time)
        ++cursor_;
    const Key& a = keys_[cursor_];
    if (cursor_ + 1 >= count) {
        value = a.value;
        return true;
    }
    const Key& b = keys_[cursor_ + 1];
    const float span = b.time - a.time;
    // Two keys at one time: the segment has no length, so no ratio.
    if (span == 0.0f) {
        value = a.value;
        return true;
    }
    const float ratio = (t - a.time) / span;
    value = a.value + ratio * (b.value - a.value);
    return true;
}

void AnimationTrace::Apply(float t)
{
    float value;
    if (!Evaluate(t, value) || !setter_)
        return;
    // The setter may end up releasing this trace's animator (a script
    // watching the element); hold the invocation for the call.
    const ph::Pointer<InvocationArg<float>> setter = setter_;
    setter->Invoke(value);
}

} // namespace wf

#pragma once

#include "foundation/Pointer.h"
#include "framework/script/InvocationArg.h"

#include <cfloat>
#include <cstdint>
#include <vector>

namespace wf {

// One animated property: (time, value) keys interpolated linearly, and the
// setter that writes the value into the animated element.
class AnimationTrace {
public:
    struct Key {
        float time;
        float value;
    };

    // Appends a key; the keys are sorted again by the next Sort.
    void AddKey(float time, float value);
    // Sorts the keys by time when keys were added since the last sort.
    void Sort();
    // Empties the trace; the setter stays.
    void Clear();
    void Shift(float dt);
    void Reserve(size_t count) { keys_.reserve(count); }

    // The value at time t, or false without keys. The search starts from the
    // segment found last time, so playing forward costs one comparison per
    // step. Keys added since the last sort may be out of order: the result
    // is then some key's neighbourhood, but the cursor stays in the list.
    bool Evaluate(float t, float& value);
    // Evaluates and hands the value to the setter, when both exist.
    void Apply(float t);

    void SetCursorToFirst() { cursor_ = 0; }
    void SetCursorToLast() { cursor_ = keys_.empty() ? 0 : uint32_t(keys_.size() - 1); }

    bool HasKeys() const { return !keys_.empty(); }
    size_t GetKeyCount() const { return keys_.size(); }
    const Key& GetKey(size_t index) const { return keys_[index]; }
    float GetStartTime() const { return startTime_; }
    float GetEndTime() const { return endTime_; }
    bool IsDirty() const { return dirty_; }

    void SetSetter(InvocationArg<float>* setter) { setter_ = setter; }
    bool HasSetter() const { return static_cast<bool>(setter_); }

private:
    bool dirty_ = false;
    float startTime_ = FLT_MAX;
    float endTime_ = 0.0f;
    uint32_t cursor_ = 0;
    std::vector<Key> keys_;
    ph::Pointer<InvocationArg<float>> setter_;
};

} // namespace wf

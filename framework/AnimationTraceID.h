#pragma once

#include <cstdint>

namespace wf {

// The animatable properties of an element, one trace each. Scripts use the
// numbers.
enum AnimationTraceID : int32_t {
    kTraceX = 1,
    kTraceY = 2,
    kTraceAngle = 3,
    kTraceOpacity = 4,
    kTraceScale = 5,
    kTraceScaleX = 6,
    kTraceScaleY = 7,
};

constexpr int32_t kAnimationTraceCount = 7;

constexpr bool IsValidTraceID(int32_t id)
{
    return id >= kTraceX && id <= kTraceScaleY;
}

} // namespace wf

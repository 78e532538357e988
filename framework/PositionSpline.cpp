#include "framework/PositionSpline.h"

#include "foundation/Log.h"
#include "framework/Animator.h"

namespace wf {

namespace {

// A larger count is a script's mistake (a negative number wrapped to four
// billion): it would fill memory with keys.
const uint32_t kMaxSplineSteps = 1u << 20;

} // namespace

void MakePositionKeysBySpline(Animator* animator, const ph::Vector<float>& p0,
                              const ph::Vector<float>& p1, const ph::Vector<float>& p2,
                              const ph::Vector<float>& p3, uint32_t steps, float timeScale,
                              float timeOffset)
{
    if (!animator)
        return;
    if (steps > kMaxSplineSteps) {
        PH_LOG(ph::kLogError) << "MakePositionKeysBySpline: " << steps
                              << " steps refused (at most " << kMaxSplineSteps << ")";
        return;
    }
    // s advances by repeated addition, so the last key may land a rounding
    // step short of 1, as the keys always have.
    const float d = steps > 0 ? 1.0f / float(steps) : 0.0f;
    float s = 0.0f;
    for (uint32_t i = 0; i <= steps; ++i, s += d) {
        const float u = 1.0f - s;
        const float b0 = u * u * u;
        const float b1 = 3.0f * s * u * u;
        const float b2 = 3.0f * s * s * u;
        const float b3 = s * s * s;
        const float time = s * timeScale + timeOffset;
        animator->SetKey(kTraceX, time, b0 * p0.x + b1 * p1.x + b2 * p3.x + b3 * p2.x);
        animator->SetKey(kTraceY, time, b0 * p0.y + b1 * p1.y + b2 * p3.y + b3 * p2.y);
    }
}

} // namespace wf

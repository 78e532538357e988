#include "framework/PeriodicTime.h"

#include <cmath>

namespace wf {

float WrapIntoPeriod(float t, float period, bool* oddWraps)
{
    if (oddWraps)
        *oddWraps = false;
    if (!std::isfinite(t))
        return period;
    // fmod is exact, so this equals the subtraction carried out without
    // rounding.
    const float rest = std::fmod(t, period);
    const float wrapped = rest == 0.0f ? period : rest;
    if (oddWraps) {
        const double wraps = std::nearbyint((double(t) - double(wrapped)) / double(period));
        *oddWraps = std::fmod(wraps, 2.0) != 0.0;
    }
    return wrapped;
}

} // namespace wf

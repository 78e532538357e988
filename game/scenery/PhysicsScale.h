#pragma once

// Shared by the physics scenery: the scale between the picture and the
// physics world, and the check that keeps script values Box2D cannot take
// (it asserts on NaN and infinities) out of it.

#include "foundation/Log.h"
#include "foundation/Vector.h"

#include <cmath>

namespace gf {

// One metre of a physics world is 100 pixels.
constexpr float kMetresPerPixel = 0.01f;
constexpr float kPixelsPerMetre = 100.0f;

inline bool IsFinite(const ph::Vector<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The value when finite; otherwise a log line naming it and the fallback.
inline float FiniteOr(float value, float fallback, const char* owner, const char* name)
{
    if (std::isfinite(value))
        return value;
    PH_LOG(ph::kLogError) << owner << ": " << name << " is not a finite number; " << fallback
                            << " is used";
    return fallback;
}

inline ph::Vector<float> FiniteOr(const ph::Vector<float>& value, const ph::Vector<float>& fallback,
                                  const char* owner, const char* name)
{
    return ph::Vector<float>(FiniteOr(value.x, fallback.x, owner, name),
                             FiniteOr(value.y, fallback.y, owner, name));
}

} // namespace gf

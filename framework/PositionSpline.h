#pragma once

#include "foundation/Vector.h"

#include <cstdint>

namespace wf {

class Animator;

// Appends steps + 1 keys to the x and y traces along a cubic Bezier curve
// from p0 to p2, with p1 the control point next to the start and p3 the one
// next to the end (control polygon p0, p1, p3, p2). The curve parameter s
// runs from 0 to 1; key time = s * timeScale + timeOffset. Steps of 0 give
// one key at the start; more than a million steps are refused (logged).
void MakePositionKeysBySpline(Animator* animator, const ph::Vector<float>& p0,
                              const ph::Vector<float>& p1, const ph::Vector<float>& p2,
                              const ph::Vector<float>& p3, uint32_t steps, float timeScale,
                              float timeOffset);

} // namespace wf

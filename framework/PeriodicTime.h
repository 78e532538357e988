#pragma once

namespace wf {

// Wraps t into (0, period] as subtracting the period while t exceeds it
// would (a multiple of the period ends on the period, not on 0), computed
// arithmetically so that no time is too far ahead. oddWraps tells whether
// an odd number of periods was taken off. Requires t > period > 0; t not
// finite gives the period.
float WrapIntoPeriod(float t, float period, bool* oddWraps = nullptr);

} // namespace wf

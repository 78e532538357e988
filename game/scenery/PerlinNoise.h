#pragma once

#include <cstdint>

namespace gf {

// Integer lattice noise in (-1, 1]: the same k always gives the same value.
double IntegerNoise1D(int32_t k);
// The noise at k blurred with its two neighbours (a quarter each).
double SmoothedNoise1D(int32_t k);
// A sum of `octaves` layers of smoothed noise, linearly interpolated between
// lattice points: layer i (from 1) samples x x frequency^i and weighs it by
// persistence^i. 0 without octaves; a layer whose sample position is not
// finite adds nothing, so the result is always finite.
double PerlinNoise1D(double x, double frequency, double persistence, int octaves);

} // namespace gf

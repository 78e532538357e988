/*
 * Deterministic 1D value noise: an integer hash gives each lattice point a value, neighbours are
 * blended, and octaves of linearly interpolated samples are summed.
 */
#include "game/scenery/PerlinNoise.h"

#include "foundation/NumberConversion.h"

#include <cmath>

namespace gf {

double IntegerNoise1D(int32_t k)
{
    // 32-bit wrap-around throughout, done on unsigned values so it is
    // defined; the shift keeps the sign.
    const uint32_t m = static_cast<uint32_t>(k ^ (k >> 13));
    const uint32_t hashed = m * (m * m * 60493u + 19990303u) - 771171059u;
    // The low 31 bits, 0 to 2^31 - 1, divided by 2^30 lie in [0, 2), so the result lies in (-1,
    // 1].
    return 1.0 - static_cast<double>(hashed & 0x7FFFFFFFu) / 1073741824.0;
}

double SmoothedNoise1D(int32_t k)
{
    // Unsigned arithmetic wraps, so INT32_MIN and INT32_MAX are neighbours without overflow.
    const int32_t before = static_cast<int32_t>(static_cast<uint32_t>(k) - 1u);
    const int32_t after = static_cast<int32_t>(static_cast<uint32_t>(k) + 1u);
    return IntegerNoise1D(before) * 0.25 + IntegerNoise1D(k) * 0.5 + IntegerNoise1D(after) * 0.25;
}

double PerlinNoise1D(double x, double frequency, double persistence, int octaves)
{
    double total = 0.0;
    for (int i = 1; i <= octaves; ++i) {
        const double v = x * std::pow(frequency, i);
        const double amplitude = std::pow(persistence, i);
        if (!std::isfinite(v) || !std::isfinite(amplitude))
            continue;
        const double whole = std::floor(v);
        const int32_t k = ph::TruncateToInt32(whole);
        // With v = 2.25, f is 0.25 and the layer is 0.75 of point 2 plus 0.25 of point 3.
        const double f = v - whole;
        const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(k) + 1u);
        total += amplitude * (SmoothedNoise1D(k) * (1.0 - f) + SmoothedNoise1D(next) * f);
    }
    return total;
}

} // namespace gf

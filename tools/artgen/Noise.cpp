/*
 * Integer hashing feeds smooth value noise and fractal noise, and a separate xorshift generator
 * supplies layout numbers. Hash01 keeps the hash's top 24 bits as a float in [0, 1). ValueNoise
 * blends the four surrounding lattice hashes with smoothstep weights. Fbm sums octaves, each at
 * twice the frequency and half the weight, and divides by the total weight so the result stays in
 * 0..1.
 */
#include "Noise.h"

#include <cmath>

namespace artgen {

uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x27d4eb2du ^ uint32_t(x) * 0x85ebca6bu ^ uint32_t(y) * 0xc2b2ae35u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

float Hash01(int x, int y, uint32_t seed) { return float(Hash(x, y, seed) >> 8) / float(1u << 24); }

float ValueNoise(float x, float y, uint32_t seed, int period)
{
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = int(fx), x1 = x0 + 1;
    const int y0 = int(fy);
    if (period > 0) {
        // The double modulo keeps negative cells in 0..period-1: x0 = -1 with period 8 gives 7.
        x0 = ((x0 % period) + period) % period;
        x1 = ((x1 % period) + period) % period;
    }
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
    const float c = Hash01(x0, y0 + 1, seed), d = Hash01(x1, y0 + 1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed, int period)
{
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + uint32_t(i) * 131u, period) * amplitude;
        total += amplitude;
        x *= 2;
        y *= 2;
        // Doubling the period with the frequency keeps every octave tiling at the same width; a
        // zero period stays zero.
        period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

uint32_t Random::Next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Random::Uniform(float low, float high) { return low + (high - low) * float(Next() >> 8) / float(1u << 24); }

int Random::Int(int low, int high) { return low + int(Next() % uint32_t(high - low + 1)); }

} // namespace artgen

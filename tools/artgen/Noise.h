// Deterministic noise and random numbers: the same program always writes the
// same images, so regenerated files only change when the code does.
#pragma once

#include <cstdint>

namespace artgen {

uint32_t Hash(int x, int y, uint32_t seed);
float Hash01(int x, int y, uint32_t seed); // 0..1

// Smooth value noise, 0..1. With a period > 0 the noise repeats every
// `period` units along x (for images that tile horizontally).
float ValueNoise(float x, float y, uint32_t seed, int period = 0);

// Fractal sum of `octaves` layers of value noise, 0..1.
float Fbm(float x, float y, int octaves, uint32_t seed, int period = 0);

// A small xorshift generator for layout choices (book widths, star places).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    uint32_t Next();
    float Uniform(float low, float high);
    int Int(int low, int high); // low..high inclusive

private:
    uint32_t state_;
};

} // namespace artgen

#include "engine/Engine_Impl.h"

#include "platform/Clock.h"

#include <cstdlib>

namespace {

// One generator for the whole process, like the C library's.
uint32_t g_seed = 0;

uint32_t NextSeed()
{
    g_seed = g_seed * 214013u + 2531011u;
    return g_seed;
}

} // namespace

void Engine_Impl::Random_Seed(uint32_t seed)
{
    if (seed == 0)
        seed = clock_->Milliseconds();
    g_seed = seed;
    std::srand(seed);
}

int32_t Engine_Impl::Random_Int(int32_t min, int32_t max)
{
    // A reversed range is taken as the same range the right way round.
    if (max < min) {
        const int32_t lower = max;
        max = min;
        min = lower;
    }
    const uint32_t seed = NextSeed();
    const uint32_t mixed = seed ^ (seed >> 15);
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    // span 0 is the whole 32-bit range: every value is already in it.
    const uint32_t offset = span == 0 ? mixed : mixed % span;
    return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
}

float Engine_Impl::Random_Float(float min, float max)
{
    const uint32_t seed = NextSeed();
    return static_cast<float>(min + (max - min) * ((seed >> 16) * 1.5259021893143654e-05));
}

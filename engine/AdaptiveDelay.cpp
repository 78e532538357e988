#include "engine/AdaptiveDelay.h"

uint32_t AdaptiveDelay(uint32_t frameMilliseconds, float& average, uint32_t fixedDelta)
{
    const float frame = static_cast<float>(frameMilliseconds);
    float rate = 0.05f;
    if (average * 1.1f < frame && average > 15.0f)
        rate = 0.4f; // frames got much slower: follow quickly
    else if (average > frame && average * 0.75f < frame)
        rate = 0.001f; // slightly faster: barely move
    average += rate * (frame - average);

    uint32_t target = static_cast<uint32_t>(average);
    // Round the frame time up to a whole frame rate: t / (1 - (1000 mod t) / 1000),
    // which is 1000 / (1000 / t) in whole numbers (and exact). Frames longer
    // than a second have no whole rate to round to: 1000 / t would be 0.
    if (target != 0 && target <= 1000)
        target = 1000 / (1000 / target);
    return target > fixedDelta ? target - fixedDelta : 0;
}

#pragma once

#include <cstdint>

namespace platform {

// The one vertex layout the graphics device draws (32 bytes): position and
// depth, a 32-bit ARGB colour (alpha in the top byte), and a coordinate pair
// for each of the two texture stages.
struct GpuVertex {
    float x, y;
    float z; // 0..1
    uint32_t color;
    float u0, v0;
    float u1, v1;
};

static_assert(sizeof(GpuVertex) == 32, "the device reads 32-byte vertices");

} // namespace platform

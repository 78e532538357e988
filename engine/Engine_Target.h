#pragma once

#include "platform/GpuDepthBuffer.h"
#include "platform/GpuTexture.h"

#include <cstdint>
#include <memory>

// A render target: a texture to draw into, with a depth buffer when asked.
// Both are made again after every device reset (hasDepth remembers whether
// it had one), so Target_GetTexture may answer another handle afterwards.
struct Engine_Target {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<platform::GpuTexture> texture;
    std::unique_ptr<platform::GpuDepthBuffer> depth;
    bool hasDepth = false;
};

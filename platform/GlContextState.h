#pragma once

#include "platform/GlApi.h"

#include <cstdint>

namespace platform {

class GpuBuffer;
class GpuDepthBuffer;
class GpuTexture;

// What an OpenGL device shares with the resources it made. Resources may
// outlive their device: once the context is gone they skip every GL call.
// They also clear the device's bindings to themselves when they go, so that
// a new resource made at the same address is never taken for a bound one.
struct GlContextState {
    bool alive = true;
    // Buffers, render targets and depth buffers alive (a reset needs none).
    int volatileResources = 0;
    // Framebuffer through which texture locks read pixels.
    GLuint readFramebuffer = 0;

    GpuTexture* stageTextures[2] = {nullptr, nullptr};
    GpuTexture* targetColor = nullptr;
    GpuDepthBuffer* targetDepth = nullptr;
    GpuBuffer* vertexBuffer = nullptr;
    GpuBuffer* indexBuffer = nullptr;

    // The device records a frame's drawing before it runs it (see
    // FrameRecording). A resource about to change or go first has what was
    // recorded run, and that frame is then drawn, never skipped. A buffer
    // about to be written says which it is: draws copy the vertices they
    // read into the recording, so only a buffer the recording reads in place
    // needs that.
    void (*beforeChange)(void* device, const GpuBuffer* written) = nullptr;
    void* device = nullptr;
    void BeforeChange()
    {
        if (beforeChange)
            beforeChange(device, nullptr);
    }
    void BeforeWrite(const GpuBuffer& buffer)
    {
        if (beforeChange)
            beforeChange(device, &buffer);
    }
};

} // namespace platform

#pragma once

namespace platform {

// A 16-bit depth surface for a render target. Does not survive a device
// reset: release it before Reset and make it again afterwards.
class GpuDepthBuffer {
public:
    virtual ~GpuDepthBuffer() = default;
    GpuDepthBuffer(const GpuDepthBuffer&) = delete;
    GpuDepthBuffer& operator=(const GpuDepthBuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

protected:
    GpuDepthBuffer(int width, int height) : width_(width), height_(height) {}

private:
    int width_;
    int height_;
};

} // namespace platform

#pragma once

#include <cstddef>

namespace platform {

// A vertex or index buffer of the graphics device. Writing goes through a
// CPU copy: Lock hands it out, Unlock sends the bytes written to the device.
// Buffers do not survive a device reset: release them before Reset and make
// them again afterwards.
class GpuBuffer {
public:
    virtual ~GpuBuffer() = default;
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    size_t Size() const { return size_; }

    // Size() bytes of memory to write into; the same memory at every lock.
    virtual void* Lock() = 0;
    // The first bytesWritten bytes (at most Size()) become the buffer's
    // contents on the device.
    virtual void Unlock(size_t bytesWritten) = 0;

protected:
    explicit GpuBuffer(size_t size) : size_(size) {}

private:
    size_t size_;
};

} // namespace platform

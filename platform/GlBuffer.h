#pragma once

#include "platform/GlContextState.h"
#include "platform/GpuBuffer.h"

#include <memory>
#include <vector>

namespace platform {

// A GL buffer object written through a CPU copy; each unlock replaces the
// device's storage with the bytes written, so a draw still reading the old
// contents never makes the CPU wait.
class GlBuffer final : public GpuBuffer {
public:
    // Null when the buffer cannot be made.
    static std::unique_ptr<GlBuffer> Create(std::shared_ptr<GlContextState> state, size_t size,
                                            GLenum usage);
    ~GlBuffer() override;

    GLuint Name() const { return name_; }
    const GlContextState* State() const { return state_.get(); }

    void* Lock() override;
    void Unlock(size_t bytesWritten) override;

private:
    GlBuffer(std::shared_ptr<GlContextState> state, GLuint name, size_t size, GLenum usage);

    std::shared_ptr<GlContextState> state_;
    GLuint name_;
    GLenum usage_;
    std::vector<unsigned char> bytes_;
};

} // namespace platform

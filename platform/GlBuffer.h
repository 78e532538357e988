#pragma once

#include "platform/GlContextState.h"
#include "platform/GpuBuffer.h"

#include <memory>
#include <vector>

namespace platform {

// A GL buffer object written through a CPU copy. The bytes written by an
// unlock reach the device when a draw needs them (Sync), each time replacing
// its storage, so a draw still reading the old contents never makes the CPU
// wait, and a frame the device does not draw sends nothing.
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

    // The bytes of the last unlock (what a draw would read now).
    const unsigned char* Bytes() const { return bytes_.data(); }
    size_t BytesWritten() const { return written_; }
    // Sends the last unlock's bytes to the device unless they are there.
    void Sync();
    // Replaces the device's storage with other bytes (a recorded frame's).
    void Send(const unsigned char* bytes, size_t size);

private:
    GlBuffer(std::shared_ptr<GlContextState> state, GLuint name, size_t size, GLenum usage);

    std::shared_ptr<GlContextState> state_;
    GLuint name_;
    GLenum usage_;
    std::vector<unsigned char> bytes_;
    size_t written_ = 0;
    bool synced_ = true;
};

} // namespace platform

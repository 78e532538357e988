/*
 * Declares a depth renderbuffer bound to one context's shared state. Only Create builds it,
 * returning null on failure. A device uses Name and State to check that the buffer belongs to it
 * before attaching it.
 */
#pragma once

#include "platform/GlContextState.h"
#include "platform/GpuDepthBuffer.h"

#include <memory>

namespace platform {

// A 16-bit depth renderbuffer.
class GlDepthBuffer final : public GpuDepthBuffer {
public:
    // Null when it cannot be made.
    static std::unique_ptr<GlDepthBuffer> Create(std::shared_ptr<GlContextState> state, int width,
                                                 int height);
    ~GlDepthBuffer() override;

    GLuint Name() const { return name_; }
    const GlContextState* State() const { return state_.get(); }

private:
    GlDepthBuffer(std::shared_ptr<GlContextState> state, GLuint name, int width, int height);

    std::shared_ptr<GlContextState> state_;
    GLuint name_;
};

} // namespace platform

/*
 * Makes a 16-bit depth renderbuffer after checking both sides against GL_MAX_RENDERBUFFER_SIZE.
 * The object counts itself in the shared state's volatile resources for as long as it lives. When
 * it goes, it clears the state's depth-target binding to itself and deletes its GL name only while
 * the context is alive.
 */
#include "platform/GlDepthBuffer.h"

namespace platform {

std::unique_ptr<GlDepthBuffer> GlDepthBuffer::Create(std::shared_ptr<GlContextState> state,
                                                     int width, int height)
{
    if (!state || !state->alive || width <= 0 || height <= 0)
        return nullptr;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (width > largest || height > largest)
        return nullptr;
    // Drains old errors so that only the allocation below is judged.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // A zero name or any error, such as running out of memory, discards the renderbuffer and
    // yields null.
    if (name == 0 || glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &name);
        return nullptr;
    }
    return std::unique_ptr<GlDepthBuffer>(
        new GlDepthBuffer(std::move(state), name, width, height));
}

GlDepthBuffer::GlDepthBuffer(std::shared_ptr<GlContextState> state, GLuint name, int width,
                             int height)
    : GpuDepthBuffer(width, height), state_(std::move(state)), name_(name)
{
    ++state_->volatileResources;
}

GlDepthBuffer::~GlDepthBuffer()
{
    // Counted down even after the context is gone, so the count stays balanced.
    --state_->volatileResources;
    if (state_->targetDepth == this)
        state_->targetDepth = nullptr;
    if (state_->alive)
        glDeleteRenderbuffers(1, &name_);
}

} // namespace platform

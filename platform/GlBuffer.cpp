#include "platform/GlBuffer.h"

#include <algorithm>

namespace platform {

namespace {

size_t StorageSize(size_t size, GLenum usage)
{
    return usage == GL_STREAM_DRAW ? size * GlBuffer::kStreamFills : size;
}

} // namespace

std::unique_ptr<GlBuffer> GlBuffer::Create(std::shared_ptr<GlContextState> state, size_t size,
                                           GLenum usage)
{
    if (!state || !state->alive || size == 0)
        return nullptr;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(StorageSize(size, usage)), nullptr,
                 usage);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    if (name == 0 || glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &name);
        return nullptr;
    }
    return std::unique_ptr<GlBuffer>(new GlBuffer(std::move(state), name, size, usage));
}

GlBuffer::GlBuffer(std::shared_ptr<GlContextState> state, GLuint name, size_t size,
                   GLenum usage)
    : GpuBuffer(size), state_(std::move(state)), name_(name), usage_(usage), bytes_(size),
      capacity_(StorageSize(size, usage))
{
    ++state_->volatileResources;
}

GlBuffer::~GlBuffer()
{
    state_->BeforeChange();
    --state_->volatileResources;
    if (state_->vertexBuffer == this)
        state_->vertexBuffer = nullptr;
    if (state_->indexBuffer == this)
        state_->indexBuffer = nullptr;
    if (state_->alive)
        glDeleteBuffers(1, &name_);
}

void* GlBuffer::Lock()
{
    return bytes_.data();
}

void GlBuffer::Unlock(size_t bytesWritten)
{
    bytesWritten = std::min(bytesWritten, bytes_.size());
    if (bytesWritten == 0)
        return;
    state_->BeforeWrite(*this);
    written_ = bytesWritten;
    synced_ = false;
}

void GlBuffer::Sync()
{
    if (synced_)
        return;
    Send(bytes_.data(), written_);
    synced_ = true;
}

void GlBuffer::Send(const unsigned char* bytes, size_t size)
{
    synced_ = false;
    if (size == 0 || !state_->alive)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    if (usage_ != GL_STREAM_DRAW) {
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), bytes, usage_);
        offset_ = 0;
    } else {
        // The bytes go after the last fill; a full storage is replaced, so
        // no fill ever overwrites bytes a draw may still read.
        if (end_ + size > capacity_) {
            capacity_ = std::max(capacity_, size);
            glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                         usage_);
            end_ = 0;
        }
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(end_),
                        static_cast<GLsizeiptr>(size), bytes);
        offset_ = end_;
        end_ += (size + kStreamAlignment - 1) / kStreamAlignment * kStreamAlignment;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

} // namespace platform

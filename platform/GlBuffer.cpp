/*
 * Keeps a CPU copy of each unlock and uploads it to a GL buffer only when Sync or Send runs.
 * Create makes the first storage and counts the buffer in the shared context state. Lock tells the
 * device before the copy is handed out, Unlock records how much was written, and Sync uploads it
 * through Send. Streamed buffers put each fill at an aligned offset inside a storage kStreamFills
 * times the requested size. When a storage is full they move on to the next of up to
 * kStreamStorages storages.
 */
#include "platform/GlBuffer.h"

#include <algorithm>

namespace platform {

namespace {

size_t StorageSize(size_t size, GLenum usage)
{
    // A streamed storage holds kStreamFills full fills: a 1024-byte vertex buffer gets 1024 * 64 =
    // 65536 bytes.
    return usage == GL_STREAM_DRAW ? size * GlBuffer::kStreamFills : size;
}

} // namespace

std::unique_ptr<GlBuffer> GlBuffer::Create(std::shared_ptr<GlContextState> state, size_t size,
                                           GLenum usage)
{
    if (!state || !state->alive || size == 0)
        return nullptr;
    // Drains errors left by earlier calls, so the check below reports only this allocation.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenBuffers(1, &name);
    // The copy-write target is used so that the array and element bindings the draws rely on are
    // left untouched.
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
    storages_[0] = name;
    ++state_->volatileResources;
}

GlBuffer::~GlBuffer()
{
    // A recorded frame may still draw from this buffer, so it is run before the buffer goes.
    state_->BeforeChange();
    --state_->volatileResources;
    if (state_->vertexBuffer == this)
        state_->vertexBuffer = nullptr;
    if (state_->indexBuffer == this)
        state_->indexBuffer = nullptr;
    // The counter and bindings are updated above even after the context is gone, so the state
    // stays balanced.
    if (!state_->alive)
        return;
    for (GLuint storage : storages_) {
        if (storage)
            glDeleteBuffers(1, &storage);
    }
}

void* GlBuffer::Lock()
{
    // Before the caller writes into the bytes a recorded draw may still
    // read: they are the ones handed out.
    state_->BeforeWrite(*this);
    return bytes_.data();
}

void GlBuffer::Unlock(size_t bytesWritten)
{
    // A zero-byte unlock keeps the previous contents and leaves the sync state as it was.
    bytesWritten = std::min(bytesWritten, bytes_.size());
    if (bytesWritten == 0)
        return;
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
    // The storage now holds other bytes than the last unlock's, so a later Sync must upload them
    // again.
    synced_ = false;
    if (size == 0 || !state_->alive)
        return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    if (usage_ != GL_STREAM_DRAW) {
        // Respecifying with data lets the driver give new storage rather than wait for draws still
        // reading the old one.
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), bytes, usage_);
        offset_ = 0;
    } else {
        // The bytes go after the last fill; a full storage is left to the
        // draws that may still read it, and the next one is filled.
        if (end_ + size > capacity_) {
            // With capacity 65536 and end_ 65500, a 100-byte fill moves to the next storage at
            // offset 0. A 70000-byte fill instead regrows this storage, and the smaller ones are
            // deleted so that NextStorage remakes them at the new capacity.
            if (size > capacity_) {
                // Larger storages from now on: the others are made again.
                capacity_ = size;
                glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                             usage_);
                for (GLuint& storage : storages_) {
                    if (storage != name_ && storage) {
                        glDeleteBuffers(1, &storage);
                        storage = 0;
                    }
                }
            } else {
                NextStorage();
            }
            end_ = 0;
        }
        glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(end_),
                        static_cast<GLsizeiptr>(size), bytes);
        offset_ = end_;
        // Rounds the fill up to the alignment: 100 bytes advance end_ by 128.
        end_ += (size + kStreamAlignment - 1) / kStreamAlignment * kStreamAlignment;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

void GlBuffer::NextStorage()
{
    // Cycles 0, 1, 2, 0 with three storages.
    storage_ = (storage_ + 1) % kStreamStorages;
    GLuint& next = storages_[storage_];
    // Storages are made only when first needed, at the current capacity.
    if (!next) {
        glGenBuffers(1, &next);
        glBindBuffer(GL_COPY_WRITE_BUFFER, next);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, usage_);
    } else {
        glBindBuffer(GL_COPY_WRITE_BUFFER, next);
    }
    name_ = next;
}

} // namespace platform

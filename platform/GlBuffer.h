#pragma once

#include "platform/GlContextState.h"
#include "platform/GpuBuffer.h"

#include <memory>
#include <vector>

namespace platform {

// A GL buffer object written through a CPU copy. The bytes written by an
// unlock reach the device when a draw needs them (Sync), so a frame the
// device does not draw sends nothing. A draw still reading older contents
// never makes the CPU wait: a static buffer's storage is replaced; a
// streamed (vertex) buffer's storage holds many fills one after another,
// each draw reading its own (Offset), and when full the next of a few
// storages (each a buffer object: Name changes) is filled from its start.
// Replacing the storage at every fill cost the software rasteriser three
// times as long per vertex as reading slices of one storage; replacing a
// full one made the driver allocate and clear a new one every frame.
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
    // Sends other bytes (a recorded frame's) for the next draw.
    void Send(const unsigned char* bytes, size_t size);
    // Where in the device's storage the bytes last sent begin: a multiple
    // of kStreamAlignment.
    size_t Offset() const { return offset_; }

    static constexpr size_t kStreamAlignment = 64;
    // A streamed buffer's storage holds this many fills of its full size;
    // it has this many storages, filled in turn.
    static constexpr size_t kStreamFills = 64;
    static constexpr size_t kStreamStorages = 3;

private:
    GlBuffer(std::shared_ptr<GlContextState> state, GLuint name, size_t size, GLenum usage);
    // Streamed buffers: makes the next storage the one filled.
    void NextStorage();

    std::shared_ptr<GlContextState> state_;
    GLuint name_; // the storage filled now
    GLenum usage_;
    std::vector<unsigned char> bytes_;
    size_t written_ = 0;
    bool synced_ = true;
    // Streamed buffers: the storage's size, where the next fill may go, and
    // where the last one went.
    size_t capacity_ = 0;
    size_t end_ = 0;
    size_t offset_ = 0;
    // Streamed buffers: every storage made so far (name_ is one of them).
    GLuint storages_[kStreamStorages] = {};
    size_t storage_ = 0;
};

} // namespace platform

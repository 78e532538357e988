#pragma once

#include "platform/PixelFormat.h"

#include <cstdint>
#include <vector>

namespace platform {

// A texture of the graphics device. Texel (0, 0) is the top-left corner of
// the picture: texture coordinate (0, 0) samples it.
//
// Ordinary textures keep their contents across a device reset; render
// targets do not survive one (release them before Reset and make them again).
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    int Levels() const { return levels_; }
    bool IsRenderTarget() const { return renderTarget_; }
    bool IsLocked() const { return locked_; }

    // Pixels of the top level as a CPU copy: the pointer addresses pixel
    // (left, top); rows follow each other at Width() pixels (a pitch of
    // Width() x 4 bytes) and only the locked rectangle may be used. A width
    // or height of 0 locks the whole level. Null for formats other than
    // A8R8G8B8 and X8R8G8B8, a rectangle reaching outside the texture, a
    // texture already locked, or a failed read.
    //
    // Only uploads and unlocks change an ordinary texture, so its copy is
    // read from the device once, at the first lock, and kept: later locks
    // (a hit test every frame, a video frame) never wait for the device. A
    // render target is read afresh at every lock.
    uint32_t* Lock(bool readOnly, int left, int top, int width, int height);
    // Ends the lock; unless it was read-only the rectangle is sent back to
    // the device. Nothing when not locked.
    void Unlock();

    // Replaces the top level with Width() x Height() ARGB pixels (rows top to
    // bottom) and rebuilds the smaller levels from it.
    bool Upload(const uint32_t* pixels);

protected:
    GpuTexture(int width, int height, PixelFormat format, int levels, bool renderTarget)
        : width_(width), height_(height), format_(format), levels_(levels),
          renderTarget_(renderTarget)
    {
    }

    // Copy a rectangle of the top level to or from memory whose rows are
    // pitch pixels apart.
    virtual bool ReadPixels(int left, int top, int width, int height, uint32_t* pixels,
                            int pitch) = 0;
    virtual bool WritePixels(int left, int top, int width, int height, const uint32_t* pixels,
                             int pitch) = 0;
    // Makes the smaller levels again from the top level.
    virtual void RebuildLevels() {}

private:
    int width_;
    int height_;
    PixelFormat format_;
    int levels_;
    bool renderTarget_;

    bool locked_ = false;
    bool lockReadOnly_ = false;
    int lockLeft_ = 0, lockTop_ = 0, lockWidth_ = 0, lockHeight_ = 0;
    // Ordinary textures: the whole top level once it has been locked.
    // Render targets: the rows of the last lock at full width (kept so that
    // locking every frame does not allocate every frame).
    std::vector<uint32_t> pixels_;
    bool pixelsHeld_ = false;
};

} // namespace platform

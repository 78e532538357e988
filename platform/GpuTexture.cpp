/*
 * Gives CPU access to texture pixels through the virtual ReadPixels and WritePixels. A texture
 * that is not a render target keeps a whole copy, read once and reused by later locks, while a
 * render target reads only the locked rows at each lock. Unlock writes the locked rectangle back
 * unless the lock was read-only.
 */
#include "platform/GpuTexture.h"

#include <algorithm>
#include <cstddef>

namespace platform {

uint32_t* GpuTexture::Lock(bool readOnly, int left, int top, int width, int height)
{
    if (locked_ || !HasEightBitChannels(format_))
        return nullptr;
    // A zero width or height means the whole texture.
    if (width == 0 || height == 0) {
        left = 0;
        top = 0;
        width = width_;
        height = height_;
    }
    // Written so that nothing can overflow: every value is checked against
    // the texture's size before it is subtracted.
    if (left < 0 || top < 0 || width < 0 || height < 0 || left > width_ || top > height_ ||
        width > width_ - left || height > height_ - top)
        return nullptr;

    uint32_t* first = nullptr;
    if (renderTarget_) {
        // The buffer holds full-width rows with pitch width_, starting at buffer row 0. Locking
        // (10, 20, 30, 40) reads rows 20 to 59 into rows 0 to 39, with the first pixel at index
        // 10.
        pixels_.resize(static_cast<size_t>(height) * static_cast<size_t>(width_));
        first = pixels_.data() + left;
        if (!ReadPixels(left, top, width, height, first, width_))
            return nullptr;
    } else {
        if (!pixelsHeld_) {
            pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
            if (!ReadPixels(0, 0, width_, height_, pixels_.data(), width_)) {
                pixels_ = std::vector<uint32_t>();
                return nullptr;
            }
            pixelsHeld_ = true;
        }
        first = pixels_.data() + static_cast<size_t>(top) * width_ + left;
    }
    locked_ = true;
    lockReadOnly_ = readOnly;
    lockLeft_ = left;
    lockTop_ = top;
    lockWidth_ = width;
    lockHeight_ = height;
    return first;
}

void GpuTexture::Unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    if (lockReadOnly_)
        return;
    const uint32_t* first =
        renderTarget_ ? pixels_.data() + lockLeft_
                      : pixels_.data() + static_cast<size_t>(lockTop_) * width_ + lockLeft_;
    WritePixels(lockLeft_, lockTop_, lockWidth_, lockHeight_, first, width_);
}

bool GpuTexture::Upload(const uint32_t* pixels)
{
    if (!pixels || locked_ || !WritePixels(0, 0, width_, height_, pixels, width_))
        return false;
    // Keeps the held copy in step, so a later lock reads the new pixels.
    if (pixelsHeld_)
        std::copy(pixels, pixels + pixels_.size(), pixels_.begin());
    if (levels_ > 1)
        RebuildLevels();
    return true;
}

} // namespace platform

#include "platform/GpuTexture.h"

#include <cstddef>

namespace platform {

uint32_t* GpuTexture::Lock(bool readOnly, int left, int top, int width, int height)
{
    if (locked_ || !HasEightBitChannels(format_))
        return nullptr;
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

    lockRows_.resize(static_cast<size_t>(height) * static_cast<size_t>(width_));
    uint32_t* first = lockRows_.data() + left;
    if (!ReadPixels(left, top, width, height, first, width_))
        return nullptr;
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
    if (!lockReadOnly_)
        WritePixels(lockLeft_, lockTop_, lockWidth_, lockHeight_, lockRows_.data() + lockLeft_,
                    width_);
}

} // namespace platform

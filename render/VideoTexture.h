#pragma once

#include "render/Texture.h"

#include <cstdint>

namespace pr {

// A texture that movies upload decoded frames into.
class VideoTexture : public Texture {
public:
    // Converts one decoded frame (image width x image height pixels of 4
    // bytes: V, U, Y, unused) to RGB in the texture; the alpha channel is
    // left as it is. Nothing happens when the texture cannot be locked.
    virtual void UploadVideoFrame(const uint8_t* frame) = 0;
};

} // namespace pr

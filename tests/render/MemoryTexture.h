#pragma once

// A texture kept in ordinary memory, for tests of the sprite and animation
// arithmetic that need no device: pixels are 0xAARRGGBB words, rows
// surface-width apart, and locking follows the same rules as the engine's
// textures (whole surface for an empty rectangle, areas inside the surface
// only, one lock at a time).

#include "foundation/Pointer.h"
#include "render/Texture.h"

#include <cstdint>
#include <vector>

namespace test {

class MemoryTexture : public pr::Texture {
public:
    MemoryTexture(int32_t imageWidth, int32_t imageHeight, int32_t surfaceWidth,
                  int32_t surfaceHeight, uint32_t fill = 0xFFFFFFFFu)
        : pixels_(size_t(surfaceWidth) * size_t(surfaceHeight), fill)
    {
        imageWidth_ = imageWidth;
        imageHeight_ = imageHeight;
        surfaceWidth_ = surfaceWidth;
        surfaceHeight_ = surfaceHeight;
    }

    // A distinct non-null handle per texture; never dereferenced.
    Engine_Texture* GetHandle() override { return reinterpret_cast<Engine_Texture*>(this); }
    Engine_Texture* GetNativeTexture() override { return GetHandle(); }

    uint32_t* Lock(const ph::Rect_t<int32_t>& rect, int mode) override
    {
        if (IsLocked())
            return nullptr;
        size_t offset = 0;
        if (rect.width != 0 && rect.height != 0) {
            if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
                int64_t(rect.x) + rect.width > surfaceWidth_ ||
                int64_t(rect.y) + rect.height > surfaceHeight_)
                return nullptr;
            offset = size_t(rect.y) * size_t(surfaceWidth_) + size_t(rect.x);
        }
        flags_ |= kLocked;
        ++locks;
        return pixels_.data() + offset;
    }
    void Unlock() override { flags_ &= ~kLocked; }

    bool TestPixelAlpha(const ph::Vector<int32_t>& pixel, uint32_t minAlpha) override
    {
        lastTested = pixel;
        const uint32_t* texel = Lock(ph::Rect_t<int32_t>(pixel.x, pixel.y, 1, 1), kLockReadOnly);
        if (!texel)
            return false;
        const uint32_t alpha = *texel >> 24;
        Unlock();
        return alpha >= minAlpha;
    }

    uint32_t& Pixel(int32_t x, int32_t y) { return pixels_[size_t(y) * size_t(surfaceWidth_) + size_t(x)]; }

    int locks = 0;
    ph::Vector<int32_t> lastTested{-1, -1};

private:
    std::vector<uint32_t> pixels_;
};


} // namespace test

#pragma once

#include "foundation/Rect.h"
#include "foundation/RefCounter.h"
#include "foundation/Vector.h"

#include <cstdint>

struct Engine_Texture;

namespace pr {

// A reference-counted texture: the picture's size as loaded (image size), the
// size of the device surface holding it (surface size, which may be rounded
// up), locking and a per-pixel alpha test. Textures come from the renderer.
//
// Pixels are 32-bit words 0xAARRGGBB (in memory: blue, green, red, alpha);
// the rows of a locked area lie surface-width pixels apart.
class Texture : public ph::RefCounter {
public:
    // Lock modes.
    static constexpr int kLockReadOnly = 1;
    static constexpr int kLockReadWrite = 2;

    // What goes into render quads; null when the texture has no device
    // texture.
    virtual Engine_Texture* GetHandle() = 0;
    // Same as GetHandle; answers whether the texture loaded.
    virtual Engine_Texture* GetNativeTexture() = 0;

    // Locks an area of the surface and returns its first pixel, or null. A
    // rectangle with width 0 or height 0 means the whole surface; any other
    // must lie inside the surface. Mode kLockReadOnly reads only, every other
    // mode reads and writes. A locked texture cannot be locked again until
    // Unlock.
    virtual uint32_t* Lock(const ph::Rect_t<int32_t>& rect, int mode) = 0;
    virtual void Unlock() = 0;

    // True when the pixel's alpha is at least minAlpha; false for a pixel
    // outside the surface or one that cannot be read.
    virtual bool TestPixelAlpha(const ph::Vector<int32_t>& pixel, uint32_t minAlpha) = 0;

    // Kept for scripts that ask for it: the alpha test reads the texture
    // itself, so there is nothing to prepare.
    virtual void generateAlphaTestCache(int) {}

    int32_t GetImageWidth() const { return imageWidth_; }
    int32_t GetImageHeight() const { return imageHeight_; }
    int32_t GetSurfaceWidth() const { return surfaceWidth_; }
    int32_t GetSurfaceHeight() const { return surfaceHeight_; }
    bool IsLocked() const { return (flags_ & kLocked) != 0; }

protected:
    static constexpr uint32_t kLocked = 0x1;

    int32_t imageWidth_ = 0;
    int32_t imageHeight_ = 0;
    int32_t surfaceWidth_ = 0;
    int32_t surfaceHeight_ = 0;
    uint32_t flags_ = 0;
};

} // namespace pr

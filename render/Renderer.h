#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"

#include <cstdint>

namespace pr {

class Texture;
class VideoTexture;

// The texture factory. The engine core owns the device and does all the
// drawing; the renderer makes texture objects on that device. One renderer
// exists: the application's window layer creates it once the device exists
// and releases it at exit; it is reached through Instance().
//
// Every factory returns a texture whose one reference the caller now owns, or
// null when the texture could not be made (so no caller ever holds a texture
// without a device texture).
class Renderer : public ph::RefCounter {
public:
    // The new renderer becomes the process-wide one.
    Renderer();
    ~Renderer() override;

    // The process-wide renderer, or null.
    static Renderer* Instance();

    // Decodes an image held in memory (PNG, JPEG, ...); without mipmaps one
    // level, with them a full chain.
    virtual ph::Pointer<Texture> CreateTextureFromMemory(const void* data, uint32_t size,
                                                         bool mipmaps) = 0;
    // Reads the image file through the file system (relative to the program
    // folder) and decodes it. The flag is not used.
    virtual ph::Pointer<Texture> CreateTextureFromFile(const ph::string& path, bool flag,
                                                       bool mipmaps) = 0;
    // An empty texture of that size.
    virtual ph::Pointer<Texture> CreateTexture(int32_t width, int32_t height) = 0;
    // An empty texture of that size with every byte of its surface 0xFF
    // (opaque white), ready for video frames.
    virtual ph::Pointer<VideoTexture> CreateWhiteTexture(int32_t width, int32_t height) = 0;
};

} // namespace pr

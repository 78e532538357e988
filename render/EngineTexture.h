#pragma once

#include "foundation/String.h"
#include "render/EngineReference.h"
#include "render/VideoTexture.h"

#include <cstdint>

namespace pr {

// A texture held by the engine core. It keeps an engine reference for its
// whole life, so the device it was made on outlives it. Made by the renderer:
// construct, then one Create/Load call; a failed one leaves the texture
// without a device texture (GetHandle null).
class EngineTexture final : public VideoTexture {
public:
    EngineTexture() = default;
    ~EngineTexture() override;

    // An empty 32-bit ARGB texture; image size = the size asked for.
    bool Create(int32_t width, int32_t height);
    // Decodes an image held in memory; image size = the picture's size.
    bool LoadFromMemory(const void* data, uint32_t size, bool mipmaps);
    // Reads the file through the file system (relative to the program
    // folder), then LoadFromMemory.
    bool LoadFromFile(const ph::string& path, bool mipmaps);

    Engine_Texture* GetHandle() override { return texture_; }
    Engine_Texture* GetNativeTexture() override { return texture_; }
    uint32_t* Lock(const ph::Rect_t<int32_t>& rect, int mode) override;
    void Unlock() override;
    bool TestPixelAlpha(const ph::Vector<int32_t>& pixel, uint32_t minAlpha) override;
    void UploadVideoFrame(const uint8_t* frame) override;

private:
    // Reads the surface size of the new device texture.
    void TakeSurfaceSize();

    EngineReference engine_;
    Engine_Texture* texture_ = nullptr;
};

} // namespace pr

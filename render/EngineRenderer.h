#pragma once

#include "render/Renderer.h"

namespace pr {

// The renderer over the engine core's device: its textures are
// EngineTexture objects.
class EngineRenderer final : public Renderer {
public:
    ph::Pointer<Texture> CreateTextureFromMemory(const void* data, uint32_t size,
                                                 bool mipmaps) override;
    ph::Pointer<Texture> CreateTextureFromFile(const ph::string& path, bool flag,
                                               bool mipmaps) override;
    ph::Pointer<Texture> CreateTexture(int32_t width, int32_t height) override;
    ph::Pointer<VideoTexture> CreateWhiteTexture(int32_t width, int32_t height) override;
};

} // namespace pr

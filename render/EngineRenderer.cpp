/*
 * Creates engine textures for the renderer. Each factory builds an EngineTexture, makes one
 * creation call on it and passes the result to Keep, which returns a null pointer when the call
 * failed or left no device texture.
 */
#include "render/EngineRenderer.h"

#include "render/EngineTexture.h"

#include <cstring>

namespace pr {

namespace {

// The new texture's one reference moves into the returned pointer; a texture
// that has no device texture is released.
template <class T>
ph::Pointer<T> Keep(EngineTexture* texture, bool made)
{
    ph::Pointer<T> kept;
    if (made && texture->GetHandle())
        kept = texture;
    // Runs on both paths and drops the reference that new gave: a kept texture is then held only
    // by kept, and a failed one by nothing.
    texture->Release();
    return kept;
}

} // namespace

ph::Pointer<Texture> EngineRenderer::CreateTextureFromMemory(const void* data, uint32_t size,
                                                             bool mipmaps)
{
    EngineTexture* texture = new EngineTexture();
    return Keep<Texture>(texture, texture->LoadFromMemory(data, size, mipmaps));
}

// The unnamed flag is ignored.
ph::Pointer<Texture> EngineRenderer::CreateTextureFromFile(const ph::string& path, bool,
                                                           bool mipmaps)
{
    EngineTexture* texture = new EngineTexture();
    return Keep<Texture>(texture, texture->LoadFromFile(path, mipmaps));
}

ph::Pointer<Texture> EngineRenderer::CreateTexture(int32_t width, int32_t height)
{
    EngineTexture* texture = new EngineTexture();
    return Keep<Texture>(texture, texture->Create(width, height));
}

ph::Pointer<VideoTexture> EngineRenderer::CreateWhiteTexture(int32_t width, int32_t height)
{
    EngineTexture* texture = new EngineTexture();
    ph::Pointer<VideoTexture> white = Keep<VideoTexture>(texture, texture->Create(width, height));
    if (!white)
        return white;
    // An empty rectangle locks the whole surface. 0xFF in every byte makes each ARGB pixel opaque
    // white, including any padding past the image. When the lock fails, the texture is returned
    // unfilled.
    if (uint32_t* pixels = white->Lock(ph::Rect_t<int32_t>(), Texture::kLockReadWrite)) {
        std::memset(pixels, 0xFF,
                    size_t(white->GetSurfaceWidth()) * size_t(white->GetSurfaceHeight()) * 4);
        white->Unlock();
    }
    return white;
}

} // namespace pr

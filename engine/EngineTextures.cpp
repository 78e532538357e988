// Render targets, textures and snapshots of the engine core's graphics part.

#include "engine/Engine_Impl.h"

#include "foundation/Log.h"
#include "platform/ImageCodec.h"

#include <algorithm>
#include <cstdio>

// --- Render targets ------------------------------------------------------------

Engine_Target* Engine_Impl::Target_Create(int32_t width, int32_t height, bool depthBuffer)
{
    // Until the target is moved into targets_, this pointer owns the texture and the optional
    // depth buffer, so every early return below frees whatever was already made.
    auto target = std::make_unique<Engine_Target>();
    if (device_)
        target->texture = device_->CreateRenderTarget(width, height, presentation_->format);
    // With no device the texture stays empty and this branch fails, which is also why device_
    // cannot be null at the depth-buffer call below.
    if (!target->texture) {
        System_PostError("Can't create render target texture");
        return nullptr;
    }
    // The size is read back from the texture, not taken from the arguments, so width, height and
    // the depth buffer match what the device actually made.
    target->width = target->texture->Width();
    target->height = target->texture->Height();
    if (depthBuffer) {
        target->depth = device_->CreateDepthBuffer(target->width, target->height);
        if (!target->depth) {
            System_PostError("Can't create render target depth buffer");
            return nullptr;
        }
        target->hasDepth = true;
    }
    Engine_Target* result = target.get();
    // New targets go to the front. The list keeps ownership, and the caller gets a borrowed
    // pointer that stays valid until Target_Free.
    targets_.insert(targets_.begin(), std::move(target));
    return result;
}

void Engine_Impl::Target_Free(Engine_Target* target)
{
    // Only pointers found in targets_ are freed, so a null, unknown or already freed target is
    // ignored.
    const auto found = std::find_if(targets_.begin(), targets_.end(),
                                    [target](const std::unique_ptr<Engine_Target>& listed) {
                                        return listed.get() == target;
                                    });
    if (found == targets_.end())
        return;
    // The binding is released while the texture still exists, so a batch that uses it is drawn
    // before erase destroys it.
    if (target->texture)
        Gfx_ReleaseTextureBinding(Gfx_TextureHandle(target->texture.get()));
    if (target == currentTarget_) {
        // Drawing goes back to the screen rather than into nothing.
        Gfx_RenderBatch(false);
        device_->SetRenderTarget(nullptr, nullptr);
        // Depth testing goes back to whether the current presentation has a depth buffer, since
        // the freed target may have had its own.
        device_->SetDepthTest(presentation_->depthBuffer);
        Gfx_SetProjectionMatrix(screenWidth_, screenHeight_);
        currentTarget_ = nullptr;
        // clipEmpty_ described the freed target's clip rectangle; clearing it lets batches reach
        // the screen again.
        clipEmpty_ = false;
    }
    targets_.erase(found);
}

Engine_Texture* Engine_Impl::Target_GetTexture(Engine_Target* target)
{
    // The handle is the device texture pointer itself. It is not entered in textures_, so
    // Texture_Free ignores it and the image-size queries return 0 for it.
    return target ? Gfx_TextureHandle(target->texture.get()) : nullptr;
}

// --- Textures ----------------------------------------------------------------

void Engine_Impl::Gfx_ReleaseTextureBinding(Engine_Texture* texture)
{
    // When neither stage holds the texture nothing is flushed, so freeing an unbound texture costs
    // no draw.
    if (!texture || (texture != currentTexture_ && texture != currentTexture2_))
        return;
    // The queued vertices may still sample this texture, so the batch is drawn before either stage
    // is cleared.
    Gfx_RenderBatch(false);
    // Both stages are checked separately because one texture can be bound to stage 0 and stage 1
    // at once.
    if (texture == currentTexture_) {
        device_->SetTexture(0, nullptr);
        currentTexture_ = nullptr;
    }
    if (texture == currentTexture2_) {
        device_->SetTexture(1, nullptr);
        currentTexture2_ = nullptr;
    }
}

Engine_Texture* Engine_Impl::Texture_Create(int32_t width, int32_t height)
{
    std::unique_ptr<platform::GpuTexture> texture;
    if (device_)
        texture = device_->CreateTexture(width, height, platform::PixelFormat::A8R8G8B8, 1);
    if (!texture) {
        System_PostError("Can't create texture");
        return nullptr;
    }
    platform::GpuTexture* handle = texture.get();
    // Textures are keyed by their device pointer. A created texture stays unlisted, so the width
    // and height queries with imageSize report 0 for it.
    textures_[handle].texture = std::move(texture);
    return Gfx_TextureHandle(handle);
}

Engine_Texture* Engine_Impl::Texture_Load(const char* fileNameOrData, uint32_t size, bool mipmap)
{
    if (!fileNameOrData) {
        System_PostError("Can't create texture");
        return nullptr;
    }
    const void* bytes = fileNameOrData;
    void* loaded = nullptr;
    // A size of 0 means fileNameOrData names a resource to load; any other size means it already
    // points at that many bytes of image data. A failed load returns null without posting an error
    // here.
    if (size == 0) {
        loaded = Resource_Load(fileNameOrData, &size);
        if (!loaded)
            return nullptr;
        bytes = loaded;
    }
    platform::Image image;
    std::string reason;
    const bool decoded = platform::DecodeImage(bytes, size, image, &reason);
    // A damaged file says what is wrong with it.
    if (!decoded) {
        PH_LOG(ph::kLogWarning) << "Texture not decoded: " << reason;
    }
    // The file bytes are freed as soon as decoding is done, because only the decoded image is used
    // from here on.
    if (loaded)
        Resource_Free(loaded);

    std::unique_ptr<platform::GpuTexture> texture;
    if (decoded && device_) {
        // mipmap selects 0 instead of 1 as the level count passed to the device.
        texture = device_->CreateTexture(image.width, image.height,
                                         platform::PixelFormat::A8R8G8B8, mipmap ? 0 : 1);
        // A failed upload discards the new texture, so the single error below covers decoding,
        // creation and upload alike.
        if (texture && !texture->Upload(image.pixels.data()))
            texture.reset();
    }
    if (!texture) {
        System_PostError("Can't create texture");
        return nullptr;
    }
    platform::GpuTexture* handle = texture.get();
    TextureRecord& record = textures_[handle];
    record.texture = std::move(texture);
    record.listed = true;
    // The picture's own size is kept beside the texture, whose Width and Height come from the
    // device and can be asked for separately.
    record.imageWidth = image.width;
    record.imageHeight = image.height;
    return Gfx_TextureHandle(handle);
}

void Engine_Impl::Texture_Free(Engine_Texture* tex)
{
    // Only textures made here: a target's texture belongs to its target.
    const auto found = textures_.find(Gfx_DeviceTexture(tex));
    if (found == textures_.end())
        return;
    // Unbinding comes before erase, because erase destroys the GpuTexture that the stages would
    // still point at.
    Gfx_ReleaseTextureBinding(tex);
    textures_.erase(found);
}

int32_t Engine_Impl::Texture_GetWidth(Engine_Texture* tex, bool imageSize)
{
    if (!tex)
        return 0;
    if (imageSize) {
        const auto found = textures_.find(Gfx_DeviceTexture(tex));
        // The image size is known only for listed textures; unlisted ones and render-target
        // textures give 0.
        return found != textures_.end() && found->second.listed ? found->second.imageWidth : 0;
    }
    // Without imageSize any non-null handle works, target textures included, because the device
    // texture is asked directly.
    return Gfx_DeviceTexture(tex)->Width();
}

int32_t Engine_Impl::Texture_GetHeight(Engine_Texture* tex, bool imageSize)
{
    if (!tex)
        return 0;
    if (imageSize) {
        const auto found = textures_.find(Gfx_DeviceTexture(tex));
        return found != textures_.end() && found->second.listed ? found->second.imageHeight : 0;
    }
    return Gfx_DeviceTexture(tex)->Height();
}

uint32_t* Engine_Impl::Texture_Lock(Engine_Texture* tex, bool readOnly, int32_t left, int32_t top,
                                    int32_t width, int32_t height)
{
    if (!tex)
        return nullptr;
    platform::GpuTexture* texture = Gfx_DeviceTexture(tex);
    // Only formats with 8-bit channels are handed out as 32-bit pixels; any other format returns
    // null without posting an error.
    if (!platform::HasEightBitChannels(texture->Format()))
        return nullptr;
    uint32_t* pixels = texture->Lock(readOnly, left, top, width, height);
    if (!pixels)
        System_PostError("Can't lock texture");
    return pixels;
}

void Engine_Impl::Texture_Unlock(Engine_Texture* tex)
{
    // Null is ignored, and nothing here checks that the texture was locked.
    if (tex)
        Gfx_DeviceTexture(tex)->Unlock();
}

// --- Snapshots -------------------------------------------------------------------

void Engine_Impl::System_Snapshot(const char* fileName)
{
    std::string path;
    if (fileName) {
        path = fileName;
    } else {
        // Numbered by how many shots are there already.
        int count = 0;
        // Each call with a null wildcard continues the search begun by the first call. Example:
        // with shot000.bmp to shot002.bmp present, the count is 3 and the new file is shot003.bmp.
        for (const char* found = Resource_EnumFiles("shot???.bmp"); found;
             found = Resource_EnumFiles(nullptr))
            ++count;
        char name[32];
        std::snprintf(name, sizeof(name), "shot%03d.bmp", count);
        path = Resource_MakePath(name);
    }
    // The name is worked out before this check, but without a device nothing is read or written.
    if (!device_)
        return;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // The file is written only when the back buffer could be read.
    if (device_->ReadBackBuffer(pixels, width, height))
        platform::WriteBmp(path, pixels.data(), width, height);
}

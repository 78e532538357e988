/*
 * Wraps one engine texture handle. One Create or Load call makes it and records two sizes: the
 * image size asked for or decoded, and the surface size the device gave, which can be larger. Lock
 * and Unlock bracket direct pixel access, and flags_ allows one lock at a time. TestPixelAlpha and
 * UploadVideoFrame are built on that pair, and the destructor unlocks before it frees.
 */
#include "render/EngineTexture.h"

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "render/YuvConversion.h"

namespace pr {

namespace {

void LogCreationFailure()
{
    PH_LOG(ph::kLogInfo) << "Can't create texture.";
}

} // namespace

EngineTexture::~EngineTexture()
{
    if (texture_ && engine_) {
        if (IsLocked())
            engine_->Texture_Unlock(texture_);
        engine_->Texture_Free(texture_);
    }
}

void EngineTexture::TakeSurfaceSize()
{
    // false asks for the device surface size; LoadFromMemory passes true to get the image size.
    surfaceWidth_ = engine_->Texture_GetWidth(texture_, false);
    surfaceHeight_ = engine_->Texture_GetHeight(texture_, false);
}

bool EngineTexture::Create(int32_t width, int32_t height)
{
    // A second Create or Load on the same object fails and keeps the first texture.
    if (texture_ || !engine_)
        return false;
    imageWidth_ = width;
    imageHeight_ = height;
    // A zero or negative size skips the engine and fails, but the requested size stays recorded.
    texture_ = width > 0 && height > 0 ? engine_->Texture_Create(width, height) : nullptr;
    if (!texture_) {
        LogCreationFailure();
        return false;
    }
    TakeSurfaceSize();
    return true;
}

bool EngineTexture::LoadFromMemory(const void* data, uint32_t size, bool mipmaps)
{
    if (texture_ || !engine_)
        return false;
    // The engine reads a size of 0 as "data is a file name": never hand it
    // bytes that way.
    if (data && size > 0)
        texture_ = engine_->Texture_Load(static_cast<const char*>(data), size, mipmaps);
    if (!texture_) {
        LogCreationFailure();
        return false;
    }
    imageWidth_ = engine_->Texture_GetWidth(texture_, true);
    imageHeight_ = engine_->Texture_GetHeight(texture_, true);
    TakeSurfaceSize();
    return true;
}

bool EngineTexture::LoadFromFile(const ph::string& path, bool mipmaps)
{
    ph::Pointer<ph::IInputStream> stream = ph::FileSystem::Instance()->OpenRead(path, false);
    if (!stream)
        return false;
    // A missing or empty file fails without the creation log that LoadFromMemory writes.
    const int size = stream->GetSize();
    const char* data = stream->GetData();
    if (size <= 0 || !data)
        return false;
    return LoadFromMemory(data, static_cast<uint32_t>(size), mipmaps);
}

uint32_t* EngineTexture::Lock(const ph::Rect_t<int32_t>& rect, int mode)
{
    if (!texture_ || !engine_ || IsLocked())
        return nullptr;
    const bool readOnly = mode == kLockReadOnly;
    uint32_t* pixels = nullptr;
    if (rect.width == 0 || rect.height == 0) {
        pixels = engine_->Texture_Lock(texture_, readOnly, 0, 0, 0, 0);
    } else {
        // Only areas inside the surface: a pointer past it would be read or
        // written by the caller.
        const int64_t right = int64_t(rect.x) + rect.width;
        const int64_t bottom = int64_t(rect.y) + rect.height;
        if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
            right > surfaceWidth_ || bottom > surfaceHeight_)
            return nullptr;
        pixels = engine_->Texture_Lock(texture_, readOnly, rect.x, rect.y, rect.width,
                                       rect.height);
    }
    // Only a successful lock sets the flag, so an Unlock after a failed Lock does nothing.
    if (pixels)
        flags_ |= kLocked;
    return pixels;
}

void EngineTexture::Unlock()
{
    if (!IsLocked())
        return;
    engine_->Texture_Unlock(texture_);
    flags_ &= ~kLocked;
}

bool EngineTexture::TestPixelAlpha(const ph::Vector<int32_t>& pixel, uint32_t minAlpha)
{
    const uint32_t* texel = Lock(ph::Rect_t<int32_t>(pixel.x, pixel.y, 1, 1), kLockReadOnly);
    // A pixel out of range, or a texture that is already locked, counts as failing the test.
    if (!texel)
        return false;
    // The top byte of an ARGB texel is alpha, 0 to 255.
    const uint32_t alpha = *texel >> 24;
    Unlock();
    return alpha >= minAlpha;
}

void EngineTexture::UploadVideoFrame(const uint8_t* frame)
{
    if (!frame)
        return;
    uint32_t* pixels = Lock(ph::Rect_t<int32_t>(), kLockReadWrite);
    if (!pixels)
        return;
    // The last argument is the surface width minus the image width, the part of each row past the
    // picture.
    ConvertYuvFrame(reinterpret_cast<uint8_t*>(pixels), frame, imageWidth_, imageHeight_,
                    surfaceWidth_ - imageWidth_);
    Unlock();
}

} // namespace pr

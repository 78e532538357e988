/*
 * Turns texture names into files and builds textures from them through the renderer. LoadTexture
 * normalises slashes, uses the name as a file if it exists, and otherwise probes the known
 * extensions through FindTextureFile. When the colour image turns out to be "rgb.jpg", it also
 * loads the alpha image and calls MergeAlphaTexture, which locks both textures, copies the alpha
 * image's red channel into the colour texture's alpha, and unlocks them.
 */
#include "render/TextureFiles.h"

#include "foundation/FileSystem.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <algorithm>
#include <cstdint>

namespace pr {

namespace {

bool FileExists(const ph::string& path)
{
    return ph::FileSystem::Instance()->Exists(path, false);
}

// Without a renderer no texture can be made, and the caller gets null.
ph::Pointer<Texture> CreateTexture(const ph::string& path, bool flag)
{
    Renderer* renderer = Renderer::Instance();
    return renderer ? renderer->CreateTextureFromFile(path, flag, false) : nullptr;
}

} // namespace

bool FindTextureFile(ph::string& path, ph::string& extension, const ph::string& directory,
                     const ph::string& base)
{
    static const char* const kExtensions[] = {"png", "jpg", "rgb.jpg", "jpeg"};
    bool found = false;
    // The loop does not stop at the first hit, so a later extension overwrites an earlier one;
    // with both a.png and a.jpeg present, a.jpeg is taken.
    for (const char* candidate : kExtensions) {
        ph::string file = directory + "/" + base + "." + candidate;
        if (FileExists(file)) {
            path = std::move(file);
            extension = candidate;
            found = true;
        }
    }
    return found;
}

ph::Pointer<Texture> LoadTexture(const ph::string& name, bool flag, const ph::string& alphaName)
{
    ph::string path = name;
    ph::ToForwardSlashes(path);
    const ph::string directory = ph::GetDirectory(path);
    const ph::string base = ph::GetBaseName(path);
    // When the name is itself a file, this extension decides whether an alpha image is merged; a
    // probed file replaces it with the extension that was found.
    ph::string extension = ph::GetExtension(path);

    if (!FileExists(path)) {
        if (directory.empty() || base.empty())
            return nullptr;
        if (!FindTextureFile(path, extension, directory, base))
            return nullptr;
    }

    ph::Pointer<Texture> color = CreateTexture(path, flag);
    // A failed colour load returns null; any other extension returns the texture without looking
    // for an alpha image.
    if (!color || extension != "rgb.jpg")
        return color;

    const ph::string alphaPath =
        !alphaName.empty() ? alphaName : directory + "/" + base + ".alpha.jpg";
    if (FileExists(alphaPath)) {
        // If the alpha image exists but cannot be loaded, the colour texture is returned
        // unchanged.
        if (ph::Pointer<Texture> alpha = CreateTexture(alphaPath, flag))
            MergeAlphaTexture(color.Get(), alpha.Get());
    }
    return color;
}

void MergeAlphaTexture(Texture* color, Texture* alpha)
{
    if (!color || !alpha)
        return;
    // The empty rectangle locks the whole surface; the colour texture is taken read-write because
    // its alpha bytes are rewritten.
    uint32_t* target = color->Lock(ph::Rect_t<int32_t>(), Texture::kLockReadWrite);
    if (!target)
        return;
    const uint32_t* source = alpha->Lock(ph::Rect_t<int32_t>(), Texture::kLockReadOnly);
    if (!source) {
        // The colour texture must be unlocked here, or it could never be locked again.
        color->Unlock();
        return;
    }

    const int32_t width = color->GetSurfaceWidth();
    const int32_t height = color->GetSurfaceHeight();
    const int32_t alphaWidth = alpha->GetSurfaceWidth();
    const int32_t alphaHeight = alpha->GetSurfaceHeight();
    if (width > 0 && height > 0 && alphaWidth > 0 && alphaHeight > 0) {
        // Coordinates step by single-precision sums of 1/size; the rounding
        // they collect can reach the alpha image's far edge, which is kept
        // inside it.
        const float rowStep = 1.0f / float(height);
        const float columnStep = 1.0f / float(width);
        float v = 0.0f;
        for (int32_t j = 0; j < height; ++j, v += rowStep) {
            // Example: colour height 4 with alpha height 2 gives v = 0, 0.25, 0.5, 0.75 and source
            // rows 0, 0, 1, 1; the min catches a product that rounds up to alphaHeight.
            const int32_t sourceRow = std::min(int32_t(float(alphaHeight) * v), alphaHeight - 1);
            // Row offsets use size_t so that width times row cannot overflow int32_t.
            const uint32_t* sourceLine = source + size_t(sourceRow) * size_t(alphaWidth);
            uint32_t* targetLine = target + size_t(j) * size_t(width);
            float u = 0.0f;
            for (int32_t i = 0; i < width; ++i, u += columnStep) {
                const int32_t sourceColumn =
                    std::min(int32_t(float(alphaWidth) * u), alphaWidth - 1);
                // Red is bits 16 to 23 of the 0xAARRGGBB word; it replaces bits 24 to 31 of the
                // target while the target's RGB is kept.
                const uint32_t red = (sourceLine[sourceColumn] >> 16) & 0xFFu;
                targetLine[i] = (targetLine[i] & 0x00FFFFFFu) | (red << 24);
            }
        }
    }
    color->Unlock();
    alpha->Unlock();
}

} // namespace pr

/*
 * Converts between image files and 32-bit ARGB pixels: DDS bytes go to the DDS decoder, all others
 * to stb_image, and pixels are repacked between the libraries' byte order and ARGB words.
 */
#include "platform/ImageCodec.h"

#include "platform/ImageCodecDds.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <memory>
#include <vector>

namespace platform {

bool DecodeImage(const void* bytes, size_t size, Image& image, std::string* error)
{
    // stb_image takes the length as an int, so sizes above INT_MAX are refused before the cast.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX)) {
        if (error)
            *error = "no image data";
        return false;
    }
    if (IsDds(bytes, size))
        return DecodeDds(bytes, size, image, error);
    int width = 0, height = 0, channels = 0;
    // Requesting 4 channels gives RGBA for any input, with alpha 255 where the file has none; the
    // deleter frees the buffer on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), static_cast<int>(size),
                              &width, &height, &channels, 4),
        stbi_image_free);
    if (!rgba) {
        if (error)
            *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return false;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image.width = width;
    image.height = height;
    image.pixels.resize(count);
    const stbi_uc* source = rgba.get();
    for (size_t i = 0; i < count; ++i, source += 4) {
        // Bytes R, G, B, A = 0x11, 0x22, 0x33, 0x44 become the word 0x44112233.
        image.pixels[i] = static_cast<uint32_t>(source[3]) << 24 |
                          static_cast<uint32_t>(source[0]) << 16 |
                          static_cast<uint32_t>(source[1]) << 8 | source[2];
    }
    return true;
}

bool WriteBmp(const std::string& path, const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return false;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    unsigned char* out = rgb.data();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        // Each pixel becomes red, green, blue bytes; shifting never reaches the top byte, so alpha
        // is dropped.
        out[0] = static_cast<unsigned char>(pixels[i] >> 16);
        out[1] = static_cast<unsigned char>(pixels[i] >> 8);
        out[2] = static_cast<unsigned char>(pixels[i]);
        out += 3;
    }
    return stbi_write_bmp(path.c_str(), width, height, 3, rgb.data()) != 0;
}

} // namespace platform

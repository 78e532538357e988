#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The longest side a PNG, JPEG, BMP, TGA or GIF picture may have. Each
// picture becomes one texture, and 8192 is a size every OpenGL 3.3 device
// the game targets accepts (the game's own pictures are at most 1024 wide).
// These formats compress, so a header of a few bytes can claim any size:
// the decoder would allocate for the whole picture before finding the data
// missing. Bounded here, a picture takes at most 256 MB decoded.
constexpr int kLargestImageSide = 8192;

// Decodes a PNG, JPEG, BMP, TGA, GIF or DDS file held in memory (of a DDS
// file, the top level). Pictures without alpha come out opaque. False, with the reason in error, when the bytes are
// not a picture this can read, or when its header claims a side longer
// than kLargestImageSide (DDS files have their own limit, and must hold
// every byte they claim).
bool DecodeImage(const void* bytes, size_t size, Image& image, std::string* error = nullptr);

// Writes ARGB pixels (rows top to bottom, width pixels a row) as a 24-bit
// BMP file; alpha is dropped. False when the file cannot be written.
bool WriteBmp(const std::string& path, const uint32_t* pixels, int width, int height);

} // namespace platform

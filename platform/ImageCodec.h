#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Decodes a PNG, JPEG, BMP, TGA, GIF or DDS file held in memory (of a DDS
// file, the top level). Pictures without alpha come out opaque. False, with the reason in error, when the bytes are
// not a picture this can read.
bool DecodeImage(const void* bytes, size_t size, Image& image, std::string* error = nullptr);

// Writes ARGB pixels (rows top to bottom, width pixels a row) as a 24-bit
// BMP file; alpha is dropped. False when the file cannot be written.
bool WriteBmp(const std::string& path, const uint32_t* pixels, int width, int height);

} // namespace platform

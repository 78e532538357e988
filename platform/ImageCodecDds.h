#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What the header of a DDS file says, once it has been found consistent.
struct DdsLayout {
    enum class Kind { Dxt1, Dxt3, Dxt5, Uncompressed };

    int width = 0;
    int height = 0;
    int levels = 1; // mip levels the file holds, the top one included
    Kind kind = Kind::Uncompressed;
    int bitsPerPixel = 0; // uncompressed only: 16, 24 or 32
    bool hasAlpha = false; // the file's pixels carry alpha (DXT1: may carry)
    size_t dataBytes = 0; // bytes of every level together, after the header
    size_t rowPitch = 0; // uncompressed only: bytes from one row of the top level to the next
};

// True when the bytes begin with the DDS signature "DDS ".
bool IsDds(const void* bytes, size_t size);

// Reads and checks the header of a DDS file: a 2D texture (no cube map or
// volume) of at most 16384 x 16384 pixels, both sides multiples of 4, in DXT1, DXT3, DXT5 or an
// uncompressed RGB format of 16, 24 or 32 bits; a mip count no larger than
// the full chain; and enough bytes after the header for every level it
// announces. Nothing is allocated. False, with the reason in error, for
// anything else.
bool ReadDdsLayout(const void* bytes, size_t size, DdsLayout& layout, std::string* error);

// Decodes the top level of a checked DDS file into ARGB pixels through
// FreeImage. Formats without alpha come out opaque. The library reads what
// the header tells it without checking it against the bytes there are, so
// only headers ReadDdsLayout accepts reach it.
bool DecodeDds(const void* bytes, size_t size, Image& image, std::string* error);

} // namespace platform

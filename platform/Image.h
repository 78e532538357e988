#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// A decoded picture: 32-bit ARGB pixels (alpha in the top byte), rows top
// to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

} // namespace platform

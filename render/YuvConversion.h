#pragma once

#include <cstdint>

namespace pr {

// Converts a video frame to RGB, integer arithmetic only (studio-range
// BT.601). The source holds width x height pixels of 4 bytes, row after row:
// V, U, Y, unused. Each destination pixel gets blue, green and red in bytes
// 0, 1 and 2; byte 3 (alpha) is not written. After each row of width pixels
// the destination skips rowSkip pixels (the surface's padding).
void ConvertYuvFrame(uint8_t* destination, const uint8_t* source, int width, int height,
                     int rowSkip);

} // namespace pr

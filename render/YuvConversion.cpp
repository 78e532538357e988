/*
 * Converts packed V, U, Y, unused pixels to blue, green and red bytes using BT.601 coefficients in
 * fixed point scaled by 256. The source is read continuously, 4 bytes per pixel, while the
 * destination also skips the surface's padding after each row.
 */
#include "render/YuvConversion.h"

namespace pr {

namespace {

inline uint8_t ClampToByte(int value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

} // namespace

void ConvertYuvFrame(uint8_t* destination, const uint8_t* source, int width, int height,
                     int rowSkip)
{
    if (!destination || !source || width <= 0 || height <= 0)
        return;
    // rowSkip counts 4-byte pixels; zero or a negative value adds no padding.
    const int skipBytes = rowSkip > 0 ? rowSkip * 4 : 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int v = source[0] - 128;
            const int u = source[1] - 128;
            // Worked example: Y = 235 with U = V = 128 gives c = 65262, and each channel is (65262
            // + 128) >> 8 = 255, which is white; Y = 16 gives c = 0 and black.
            const int c = 298 * (source[2] - 16);
            // Arithmetic right shifts: negative sums round toward minus
            // infinity, and the clamp takes them to 0.
            destination[2] = ClampToByte((c + 409 * v + 128) >> 8);
            destination[1] = ClampToByte((c - 100 * u - 208 * v + 128) >> 8);
            destination[0] = ClampToByte((c + 516 * u + 128) >> 8);
            source += 4;
            destination += 4;
        }
        destination += skipBytes;
    }
}

} // namespace pr

/*
 * Checks ConvertYuvFrame, which turns four-byte source pixels laid out as V, U, Y and a fourth
 * byte into blue, green and red bytes of four-byte destination pixels, leaving each destination
 * fourth byte as it was. One test traces single studio-range colours, with Y clamped outside 16 to
 * 235; the other checks that the last argument skips padding pixels at each row's end.
 */
#include "render/YuvConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct YuvCase {
    const char* name;
    uint8_t y, u, v;
    uint8_t red, green, blue;
};

TEST(YuvConversion, KnownColours)
{
    const YuvCase cases[] = {
        {"black", 16, 128, 128, 0, 0, 0},
        {"white", 235, 128, 128, 255, 255, 255},
        {"white past the studio range is clamped", 255, 128, 128, 255, 255, 255},
        {"black below the studio range is clamped", 0, 128, 128, 0, 0, 0},
        {"mid grey", 126, 128, 128, 128, 128, 128},
        {"red", 81, 90, 240, 255, 0, 0},
        {"green", 145, 54, 34, 0, 255, 1},
        {"blue", 41, 240, 110, 0, 0, 255},
    };
    for (const YuvCase& c : cases) {
        // The source's fourth byte 0x5A differs from the destination's 0x77, so copying it would
        // fail the alpha check.
        const uint8_t source[4] = {c.v, c.u, c.y, 0x5A};
        uint8_t pixel[4] = {1, 2, 3, 0x77};
        pr::ConvertYuvFrame(pixel, source, 1, 1, 0);
        // Destination bytes run blue, green, red.
        EXPECT_EQ(pixel[2], c.red) << c.name;
        EXPECT_EQ(pixel[1], c.green) << c.name;
        EXPECT_EQ(pixel[0], c.blue) << c.name;
        EXPECT_EQ(pixel[3], 0x77) << c.name << ": alpha must stay as it was";
    }
}

TEST(YuvConversion, RowsSkipTheSurfacePadding)
{
    // A 2 x 2 frame into a surface 3 pixels wide: the third pixel of each row
    // is padding and must not be touched.
    const uint8_t black[4] = {128, 128, 16, 0};
    const uint8_t white[4] = {128, 128, 235, 0};
    std::vector<uint8_t> frame;
    for (const uint8_t* p : {black, white, white, black})
        frame.insert(frame.end(), p, p + 4);
    // Filled with 0xAB so that any byte written outside the frame shows.
    std::vector<uint8_t> surface(3 * 2 * 4, 0xAB);
    pr::ConvertYuvFrame(surface.data(), frame.data(), 2, 2, 1);

    // One grey value per surface pixel, row by row: black, white, untouched padding, then white,
    // black, padding.
    const uint8_t expected[6] = {0, 255, 0xAB, 255, 0, 0xAB};
    for (int pixel = 0; pixel < 6; ++pixel) {
        for (int byte = 0; byte < 3; ++byte)
            EXPECT_EQ(surface[pixel * 4 + byte], expected[pixel]) << "pixel " << pixel;
        EXPECT_EQ(surface[pixel * 4 + 3], 0xAB) << "alpha of pixel " << pixel;
    }
}

} // namespace

// Picture files are outside input: a header of a hundred bytes can claim a
// picture of gigabytes. What no texture can hold is refused from the header,
// before the decoder allocates anything for the pixels.

#include "foundation/Crc32.h"
#include "platform/ImageCodec.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void PutBig32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PngChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBig32(out, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, ph::Crc32(uint32_t(typed.size()), typed.data()));
}

// An RGBA PNG header of the given size with one tiny block of image data:
// far too little for the picture it claims.
Bytes PngHeader(uint32_t width, uint32_t height)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PngChunk(png, "IHDR", header);
    // zlib data of 16 zero bytes.
    PngChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x60, 0x40, 0x05, 0x00, 0x00, 0x10, 0x00, 0x01});
    PngChunk(png, "IEND", {});
    return png;
}

void JpegSegment(Bytes& out, uint8_t marker, const Bytes& data)
{
    out.insert(out.end(), {0xFF, marker, uint8_t((data.size() + 2) >> 8),
                           uint8_t(data.size() + 2)});
    out.insert(out.end(), data.begin(), data.end());
}

// A baseline three-component JPEG of the given size whose scan holds a few
// bytes: the decoder goes on past the end of the data and fills the whole
// picture, so everything it allocates is also touched.
Bytes JpegHeader(uint16_t width, uint16_t height)
{
    Bytes jpeg = {0xFF, 0xD8};
    Bytes table = {0x00};
    table.insert(table.end(), 64, 1);
    JpegSegment(jpeg, 0xDB, table);
    JpegSegment(jpeg, 0xC0, {8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                             uint8_t(width), 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    Bytes dc = {0x00, 1}, ac = {0x10, 1};
    dc.insert(dc.end(), 15, 0);
    ac.insert(ac.end(), 15, 0);
    dc.push_back(0);
    ac.push_back(0);
    JpegSegment(jpeg, 0xC4, dc);
    JpegSegment(jpeg, 0xC4, ac);
    JpegSegment(jpeg, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0x3F, 0});
    jpeg.insert(jpeg.end(), 8, 0);
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

TEST(ImageCodecSize, PicturesLargerThanATextureAreRefusedFromTheHeader)
{
    const int side = platform::kLargestImageSide;
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"PNG, 16384 square", PngHeader(16384, 16384)},
        {"PNG, one pixel too wide", PngHeader(side + 1, 1)},
        {"PNG, one pixel too high", PngHeader(1, side + 1)},
        {"JPEG, 20000 square", JpegHeader(20000, 20000)},
        {"JPEG, one pixel too wide", JpegHeader(uint16_t(side + 1), 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Image image;
        std::string error;
        bool decoded = true;
        const size_t largest = testsupport::LargestAllocationDuring(
            [&] { decoded = platform::DecodeImage(c.file.data(), c.file.size(), image, &error); });
        EXPECT_FALSE(decoded);
        EXPECT_NE(error.find("larger than"), std::string::npos) << error;
        EXPECT_LT(largest, size_t(1) << 20) << "bytes asked for at once";
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST(ImageCodecSize, TheLargestSideStillDecodes)
{
    const int side = platform::kLargestImageSide;
    testfiles::TempFolder folder;
    for (const bool wide : {true, false}) {
        const int width = wide ? side : 2, height = wide ? 2 : side;
        std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF336699u);
        pixels.back() = 0xFFCC0000u;
        const std::string path = folder / "largest.bmp";
        ASSERT_TRUE(platform::WriteBmp(path, pixels.data(), width, height));
        const std::string file = testfiles::ReadFile(path);
        platform::Image image;
        std::string error;
        ASSERT_TRUE(platform::DecodeImage(file.data(), file.size(), image, &error)) << error;
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.pixels.front(), 0xFF336699u);
        EXPECT_EQ(image.pixels.back(), 0xFFCC0000u);
    }
}

} // namespace

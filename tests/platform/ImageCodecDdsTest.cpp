// DDS files through the image decoder: every format the game's data uses
// decodes to its exact texels, and damaged files fail without taking memory
// their bytes cannot back.
#include "platform/ImageCodec.h"
#include "platform/ImageCodecDds.h"

#include "tests/support/DdsFiles.h"
#include "tests/support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ddsfiles::Format;

// Writes `value` little-endian over the four bytes at `offset`, changing a header field in place;
// 0x100F becomes 0F 10 00 00. The offset plus 3 must lie inside the file.
void PutWord(std::string& file, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + size_t(i)] = char(value >> (8 * i));
}

TEST(DdsDecoding, EveryFormatGivesItsExactTexels)
{
    struct Case {
        const char* what;
        Format format;
        int levels;
    } cases[] = {
        {"A8R8G8B8", Format::Argb32, 1},
        {"X8R8G8B8 (its unused byte 0, still opaque)", Format::Xrgb32, 1},
        {"R8G8B8", Format::Rgb24, 1},
        {"R5G6B5", Format::Rgb565, 1},
        {"DXT1", Format::Dxt1, 1},
        {"DXT1 with transparent texels", Format::Dxt1Alpha, 1},
        {"DXT3", Format::Dxt3, 1},
        {"DXT5", Format::Dxt5, 1},
        // The smaller levels are there and are not the top level.
        {"A8R8G8B8, four levels", Format::Argb32, 4},
        {"DXT1, four levels", Format::Dxt1, 4},
        {"DXT5, three levels", Format::Dxt5, 3},
    };
    for (const Case& c : cases) {
        // Each case builds an 8 x 8 file of its format with the given number of mip levels.
        const std::string file = ddsfiles::Picture(c.format, c.levels);
        platform::DdsLayout layout;
        std::string error;
        // The header alone must report the level count that was written.
        ASSERT_TRUE(platform::ReadDdsLayout(file.data(), file.size(), layout, &error))
            << c.what << ": " << error;
        EXPECT_EQ(layout.levels, c.levels) << c.what;

        platform::Image image;
        // Only the top level is decoded, and each of its 64 texels is compared with Expected.
        ASSERT_TRUE(platform::DecodeImage(file.data(), file.size(), image, &error))
            << c.what << ": " << error;
        ASSERT_EQ(image.width, 8) << c.what;
        ASSERT_EQ(image.height, 8) << c.what;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(image.pixels[size_t(y * 8 + x)], ddsfiles::Expected(c.format, x, y))
                    << c.what << " at " << x << ", " << y;
    }
}

TEST(DdsDecoding, DamagedFilesFailWithoutLargeAllocations)
{
    // The DXT5 file with 4 levels and the single-level 32-bit file are the bases; each case
    // damages a copy.
    const std::string good = ddsfiles::Picture(Format::Dxt5, 4);
    const std::string raw = ddsfiles::Picture(Format::Argb32, 1);
    struct Case {
        const char* what;
        std::string file;
    };
    std::vector<Case> cases;
    // The 4-byte signature and the 124-byte header make 128 bytes before any pixel data.
    cases.push_back({"signature only", "DDS "});
    cases.push_back({"header cut short", good.substr(0, 100)});
    cases.push_back({"header without data", good.substr(0, 128)});
    cases.push_back({"last level one byte short", good.substr(0, good.size() - 1)});
    // The data needs 128 + 256 = 384 bytes; dropping 4 loses the last texel.
    cases.push_back({"top level cut", raw.substr(0, 128 + 8 * 8 * 4 - 4)});
    {
        std::string f = good;
        PutWord(f, 16, 0x7FFFFFFF); // width
        cases.push_back({"absurd width", f});
    }
    {
        std::string f = good;
        // A 16384 x 16384 side passes the size limit, but the file holds only a few hundred bytes,
        // so decoding must fail without allocating for those sides.
        PutWord(f, 12, 16384); // height, still allowed: the data cannot back it
        PutWord(f, 16, 16384);
        cases.push_back({"large sides without their bytes", f});
    }
    {
        std::string f = good;
        PutWord(f, 12, 0);
        cases.push_back({"height 0", f});
    }
    {
        // Enough bytes for 8 x 8, but the library would cut a side of 6 to 4.
        std::string f = good;
        PutWord(f, 16, 6);
        cases.push_back({"side not a multiple of 4", f});
    }
    {
        std::string f = good;
        // Offset 28 holds the mip level count.
        PutWord(f, 28, 200);
        cases.push_back({"200 mip levels", f});
    }
    {
        std::string f = good;
        PutWord(f, 28, 5); // an 8 x 8 picture has 4 sizes: 8, 4, 2, 1
        cases.push_back({"one mip level more than the sizes", f});
    }
    {
        std::string f = good;
        // Offset 84 holds the four-character compression code.
        std::memcpy(&f[84], "XYZW", 4);
        cases.push_back({"unknown compressed format", f});
    }
    {
        std::string f = good;
        std::memcpy(&f[84], "DX10", 4);
        cases.push_back({"extended header", f});
    }
    {
        std::string f = raw;
        // Offset 88 holds the bits a pixel.
        PutWord(f, 88, 64);
        cases.push_back({"64 bits a pixel", f});
    }
    {
        std::string f = raw;
        // Offsets 92 and 100 hold the red and blue masks.
        PutWord(f, 92, 0xFF); // red and blue masks swapped
        PutWord(f, 100, 0xFF0000);
        cases.push_back({"unknown channel order", f});
    }
    {
        std::string f = raw;
        // Offset 80 holds the pixel format flags.
        PutWord(f, 80, 0); // neither compressed nor RGB
        cases.push_back({"no pixel format", f});
    }
    {
        std::string f = good;
        // Offset 4 holds the header size.
        PutWord(f, 4, 0);
        cases.push_back({"header size 0", f});
    }
    {
        std::string f = good;
        // Offset 112 holds the second caps word; 0xFE00 sets the cube map bits.
        PutWord(f, 112, 0xFE00); // cube map, all faces
        cases.push_back({"cube map", f});
    }
    {
        std::string f = raw;
        // 0x100F sets the caps, height, width, pitch and pixel format flags, so the pitch at
        // offset 20 is honoured. Here it is 4 bytes against a row of 8 * 4 = 32.
        PutWord(f, 8, 0x100F);
        PutWord(f, 20, 4); // a pitch shorter than a row
        cases.push_back({"pitch shorter than a row", f});
    }
    {
        std::string f = raw;
        PutWord(f, 8, 0x100F);
        PutWord(f, 20, 0x7FFFFFFF);
        cases.push_back({"absurd pitch", f});
    }

    for (const Case& c : cases) {
        platform::Image image;
        std::string error;
        bool decoded = true;
        // The lambda's call is measured for the largest single allocation made while it runs.
        const size_t largest = testsupport::LargestAllocationDuring([&] {
            decoded = platform::DecodeImage(c.file.data(), c.file.size(), image, &error);
        });
        EXPECT_FALSE(decoded) << c.what;
        // rfind with start 0 only matches at the front, so this checks that the error begins with
        // "DDS: ".
        EXPECT_EQ(error.rfind("DDS: ", 0), 0u) << c.what << ": " << error;
        // A limit of 64 KiB is well above the bytes any of these files can back.
        EXPECT_LT(largest, 64u * 1024u) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
    }
}

TEST(DdsDecoding, TheDemoKeyIsItsPictureWithinTheCompressionError)
{
    const auto read = [](const std::string& name) {
        std::ifstream in(std::string(VELLMOOR_SOURCE_DIR) + "/data/textures/" + name,
                         std::ios::binary);
        // A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string dds = read("key.dds"), png = read("key.png");
    platform::DdsLayout layout;
    std::string error;
    ASSERT_TRUE(platform::ReadDdsLayout(dds.data(), dds.size(), layout, &error)) << error;
    EXPECT_EQ(layout.kind, platform::DdsLayout::Kind::Dxt5);
    // The longer side halves 128, 64, 32, 16, 8, 4, 2, 1: eight levels.
    EXPECT_EQ(layout.levels, 8); // 128 x 64 down to 1 x 1

    platform::Image compressed, original;
    ASSERT_TRUE(platform::DecodeImage(dds.data(), dds.size(), compressed, &error)) << error;
    ASSERT_TRUE(platform::DecodeImage(png.data(), png.size(), original, &error)) << error;
    ASSERT_EQ(compressed.width, original.width);
    ASSERT_EQ(compressed.height, original.height);
    // DXT5 keeps alpha within a step of its eight levels a block, and colour
    // to a small mean error.
    double colourError = 0;
    int alphaError = 0;
    // Alpha keeps the largest difference over all pixels. Colour sums the three channel
    // differences, but only for pixels whose original alpha is above 128.
    for (size_t i = 0; i < original.pixels.size(); ++i) {
        const uint32_t a = compressed.pixels[i], b = original.pixels[i];
        alphaError = std::max(alphaError, std::abs(int(a >> 24) - int(b >> 24)));
        if (b >> 24 > 128)
            for (int shift : {0, 8, 16})
                colourError += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    }
    // 32 is one step when 256 alpha values are split into eight levels.
    EXPECT_LE(alphaError, 32);
    // The colour sum is divided by three times the count of all pixels, not just the opaque ones.
    EXPECT_LT(colourError / double(original.pixels.size() * 3), 4.0);
}

} // namespace

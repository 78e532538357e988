#pragma once

// Small DDS files built byte by byte, with compressed blocks whose decoded
// texels are known exactly: each 4 x 4 block is one colour (its first
// endpoint) except the texel at (1, 2) of the block, which takes the second
// endpoint. A texel order mixed up between x and y shows at once.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ddsfiles {

enum class Format { Argb32, Xrgb32, Rgb24, Rgb565, Dxt1, Dxt1Alpha, Dxt3, Dxt5 };

// Colours of the four quadrants of an 8 x 8 picture (two by two blocks), and
// the colour of the marked texel, as 0xAARRGGBB. The endpoint colours are
// exact in 5:6:5 (every channel 0 or full).
constexpr uint32_t kQuadrant[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
constexpr uint32_t kMarked = 0xFF000000u;
// Dxt1Alpha: the marked texel is transparent black. Dxt3: the marked texel's
// alpha is 0x88. Dxt5: the marked texel's alpha is 0.
constexpr int kMarkX = 1, kMarkY = 2;

inline void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char(value >> (8 * i));
}

inline void Put16(std::string& out, uint32_t value)
{
    out += char(value);
    out += char(value >> 8);
}

inline uint16_t To565(uint32_t argb)
{
    return uint16_t(((argb >> 19) & 0x1F) << 11 | ((argb >> 10) & 0x3F) << 5 | ((argb >> 3) & 0x1F));
}

inline bool Compressed(Format format)
{
    return format == Format::Dxt1 || format == Format::Dxt1Alpha || format == Format::Dxt3 ||
           format == Format::Dxt5;
}

// The expected texel of the 8 x 8 test picture at (x, y).
inline uint32_t Expected(Format format, int x, int y)
{
    const uint32_t quadrant = kQuadrant[(y / 4) * 2 + (x / 4)];
    const bool marked = x % 4 == kMarkX && y % 4 == kMarkY;
    if (!marked || !Compressed(format))
        return quadrant;
    switch (format) {
    case Format::Dxt1Alpha:
        return 0x00000000u;
    case Format::Dxt3:
        return 0x88000000u;
    case Format::Dxt5:
        return 0x00000000u;
    default:
        return kMarked;
    }
}

// The header of a 2D texture; data follows at byte 128.
inline std::string Header(int width, int height, int levels, Format format)
{
    std::string out = "DDS ";
    Put32(out, 124);
    uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000; // caps, height, width, pixel format
    if (levels > 1)
        flags |= 0x20000;
    Put32(out, flags);
    Put32(out, uint32_t(height));
    Put32(out, uint32_t(width));
    Put32(out, 0);                          // pitch or linear size
    Put32(out, 0);                          // depth
    Put32(out, uint32_t(levels > 1 ? levels : 0));
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32); // pixel format size
    struct Pixel {
        uint32_t flags, fourCc, bits, r, g, b, a;
    } pixel{};
    const auto code = [](const char* c) {
        return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 |
               uint32_t(uint8_t(c[2])) << 16 | uint32_t(uint8_t(c[3])) << 24;
    };
    switch (format) {
    case Format::Argb32:
        pixel = {0x41, 0, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
        break;
    case Format::Xrgb32:
        pixel = {0x40, 0, 32, 0xFF0000u, 0xFF00u, 0xFFu, 0};
        break;
    case Format::Rgb24:
        pixel = {0x40, 0, 24, 0xFF0000u, 0xFF00u, 0xFFu, 0};
        break;
    case Format::Rgb565:
        pixel = {0x40, 0, 16, 0xF800u, 0x07E0u, 0x1Fu, 0};
        break;
    case Format::Dxt1:
    case Format::Dxt1Alpha:
        pixel = {0x4, code("DXT1"), 0, 0, 0, 0, 0};
        break;
    case Format::Dxt3:
        pixel = {0x4, code("DXT3"), 0, 0, 0, 0, 0};
        break;
    case Format::Dxt5:
        pixel = {0x4, code("DXT5"), 0, 0, 0, 0, 0};
        break;
    }
    for (uint32_t word : {pixel.flags, pixel.fourCc, pixel.bits, pixel.r, pixel.g, pixel.b, pixel.a})
        Put32(out, word);
    Put32(out, levels > 1 ? 0x401008u : 0x1000u); // caps: texture (complex, mipmap)
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    return out;
}

// One block: its colour endpoints (and alpha part) with the marked texel on
// the second endpoint.
inline std::string Block(Format format, uint32_t colour)
{
    std::string out;
    const int mark = kMarkY * 4 + kMarkX; // texels row by row from the top left
    if (format == Format::Dxt3) {
        // Four bits of alpha a texel, rows from the top.
        uint64_t alpha = ~uint64_t(0);
        const int shift = 4 * mark;
        alpha &= ~(uint64_t(0xF) << shift);
        alpha |= uint64_t(0x8) << shift;
        for (int i = 0; i < 8; ++i)
            out += char(alpha >> (8 * i));
    } else if (format == Format::Dxt5) {
        // Endpoints 255 and 0; index 0 is 255, index 1 is 0.
        out += char(0xFF);
        out += char(0x00);
        const uint64_t indices = uint64_t(1) << (3 * mark);
        for (int i = 0; i < 6; ++i)
            out += char(indices >> (8 * i));
    }
    if (format == Format::Dxt1Alpha) {
        // First endpoint not above the second: three colours and
        // transparent black at index 3. Endpoint 0 must be the smaller one.
        Put16(out, To565(colour));
        Put16(out, 0xFFFF);
        Put32(out, 3u << (2 * mark));
        return out;
    }
    // Four colours: the first endpoint above the second (black).
    Put16(out, To565(colour));
    Put16(out, 0);
    Put32(out, 1u << (2 * mark));
    return out;
}

// The 8 x 8 test picture in the format, with `levels` mip levels (the
// smaller levels one colour each).
inline std::string Picture(Format format, int levels = 1)
{
    std::string out = Header(8, 8, levels, format);
    for (int level = 0; level < levels; ++level) {
        const int side = std::max(1, 8 >> level);
        if (Compressed(format)) {
            const int blocks = (side + 3) / 4;
            for (int by = 0; by < blocks; ++by)
                for (int bx = 0; bx < blocks; ++bx)
                    out += Block(format, level == 0 ? kQuadrant[by * 2 + bx] : 0xFFFFFF00u);
            continue;
        }
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const uint32_t argb = level == 0 ? Expected(format, x, y) : 0xFFFFFF00u;
                switch (format) {
                case Format::Argb32:
                    Put32(out, argb);
                    break;
                case Format::Xrgb32:
                    Put32(out, argb & 0xFFFFFFu); // the unused byte is 0
                    break;
                case Format::Rgb24:
                    out += char(argb);
                    out += char(argb >> 8);
                    out += char(argb >> 16);
                    break;
                case Format::Rgb565:
                    Put16(out, To565(argb));
                    break;
                default:
                    break;
                }
            }
        }
    }
    return out;
}

} // namespace ddsfiles

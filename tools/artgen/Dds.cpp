/*
 * Builds a DDS texture in memory: a 128-byte header, then DXT5 blocks for each mip level from full
 * size down to 1×1, written to disk in one go. libsquish compresses each level, and Halve, an
 * alpha-weighted 2×2 average, makes the next level from it. Put32 emits every header word low byte
 * first.
 */
#include "Canvas.h"

#include <squish.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace artgen {
namespace {

void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char(value >> (8 * i));
}

// Half the size, each pixel the average of (up to) four, weighted by alpha so
// that transparent pixels lend no colour.
std::vector<uint8_t> Halve(const std::vector<uint8_t>& rgba, int width, int height, int& halfW,
                           int& halfH)
{
    // A side already at 1 stays 1, so a 4×1 image halves to 2×1 and then 1×1.
    halfW = std::max(1, width / 2);
    halfH = std::max(1, height / 2);
    std::vector<uint8_t> half(size_t(halfW) * size_t(halfH) * 4);
    for (int y = 0; y < halfH; ++y)
        for (int x = 0; x < halfW; ++x) {
            float sum[4] = {0, 0, 0, 0};
            int count = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // Clamping repeats the last column or row on odd or unit sides, so count
                    // always reaches 4.
                    const int sx = std::min(width - 1, 2 * x + dx);
                    const int sy = std::min(height - 1, 2 * y + dy);
                    const uint8_t* p = &rgba[(size_t(sy) * width + sx) * 4];
                    const float a = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += p[c] * a;
                    sum[3] += p[3];
                    ++count;
                }
            uint8_t* out = &half[(size_t(y) * halfW + x) * 4];
            const float alphaSum = sum[3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(alphaSum > 0 ? std::min(255.0f, sum[c] / alphaSum + 0.5f) : 0);
            out[3] = uint8_t(sum[3] / count + 0.5f);
        }
    return half;
}

} // namespace

// A DXT5 DDS file with its whole mip chain, compressed by libsquish.
bool WriteDds(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // One level per halving of the longer side down to 1: 256×64 gives 9 levels, matching the loop
    // below because Halve holds the shorter side at 1.
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels;
    std::string out = "DDS ";
    // caps, height, width, pixel format, mip count, linear size
    for (uint32_t word : {124u, 0xA1007u, uint32_t(height), uint32_t(width),
                          uint32_t(squish::GetStorageRequirements(width, height, squish::kDxt5)),
                          0u, uint32_t(levels)})
        Put32(out, word);
    // Eleven reserved words, then the 32-byte pixel format block.
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);
    Put32(out, 0x4); // compressed
    out += "DXT5";
    // Bit count and the four channel masks, unused with a FourCC format.
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    Put32(out, 0x401008); // texture, complex, mip map
    // The remaining caps and reserved words bring the header to 124 bytes after the "DDS " magic.
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);

    std::vector<uint8_t> level = rgba;
    int w = width, h = height;
    for (int i = 0; i < levels; ++i) {
        std::string blocks(size_t(squish::GetStorageRequirements(w, h, squish::kDxt5)), '\0');
        // Weighting colour by alpha lets transparent texels count less when the block colours are
        // fitted.
        squish::CompressImage(level.data(), w, h, &blocks[0],
                              squish::kDxt5 | squish::kColourIterativeClusterFit |
                                  squish::kWeightColourByAlpha);
        out += blocks;
        int halfW = 0, halfH = 0;
        level = Halve(level, w, h, halfW, halfH);
        w = halfW;
        h = halfH;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // A failed close also returns false, since buffered bytes may only reach the file then.
    return std::fclose(file) == 0 && written;
}

} // namespace artgen

/*
 * Holds the colour helpers, the canvas's sample store, the blending of each painted sample, and
 * the reduction of the samples to 8-bit RGBA, followed by thin PNG and JPEG writers built on
 * stb_image_write. Paint in the header visits samples and passes each one with its coverage to
 * Put, which blends it into the premultiplied sample array. Resolve then averages each pixel's
 * supersample block, divides out alpha, optionally dithers, and spreads colour into fully
 * transparent pixels. Its byte vector is what WritePng takes, and DropAlpha turns it into
 * three-byte pixels for WriteJpeg.
 */
#include "Canvas.h"

#include "Noise.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>

namespace artgen {

Colour Hex(const char* rgb, float alpha)
{
    // A leading '#' is skipped and the rest is read as base 16, so "#ff8000" gives red 1, green
    // 128/255 ≈ 0.502 and blue 0; parsing stops at the first non-hex character.
    const unsigned long v = std::strtoul(rgb + (rgb[0] == '#' ? 1 : 0), nullptr, 16);
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f, alpha};
}

Colour Mix(const Colour& from, const Colour& to, float t)
{
    // Linear per channel, alpha included; t is not clamped, so values outside 0..1 extrapolate
    // past either colour.
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Colour WithAlpha(Colour c, float alpha)
{
    c.a = alpha;
    return c;
}

Colour Scale(Colour c, float factor)
{
    c.r *= factor;
    c.g *= factor;
    c.b *= factor;
    return c;
}

float SmoothStep(float edge0, float edge1, float x)
{
    // The result is 0 at edge0 and 1 at edge1 with an eased curve between: for edges 0 and 2, x =
    // 1 gives t = 0.5 and 0.25 · 2 = 0.5.
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Canvas::Canvas(int width, int height, int supersample)
    : width_(width), height_(height), supersample_(supersample),
      samples_(size_t(width) * supersample * height * supersample * 4, 0.0f)
{
}

void Canvas::Put(int sx, int sy, const Colour& c, float coverage, Blend blend)
{
    // sx and sy are sample coordinates and a sample row is width_ · supersample_ wide; there is no
    // bounds check here, and Paint clamps its loop to the sample grid before calling.
    float* s = &samples_[(size_t(sy) * width_ * supersample_ + sx) * 4];
    // Coverage scales alpha, so an edge sample half inside with colour alpha 0.5 lands with alpha
    // 0.25, and the colour is premultiplied by that.
    const float a = Clamp01(c.a) * coverage;
    const float r = Clamp01(c.r) * a, g = Clamp01(c.g) * a, b = Clamp01(c.b) * a;
    // Premultiplied source-over: what is already there keeps (1 − a) of itself.
    if (blend == Blend::Over) {
        s[0] = r + s[0] * (1 - a);
        s[1] = g + s[1] * (1 - a);
        s[2] = b + s[2] * (1 - a);
        s[3] = a + s[3] * (1 - a);
    } else {
        // Add sums the premultiplied channels and caps each at 1.
        s[0] = std::min(1.0f, s[0] + r);
        s[1] = std::min(1.0f, s[1] + g);
        s[2] = std::min(1.0f, s[2] + b);
        s[3] = std::min(1.0f, s[3] + a);
    }
}

std::vector<uint8_t> Canvas::Resolve(bool dither) const
{
    // With supersample 4, each output pixel is the mean of 16 samples.
    const int n = supersample_ * supersample_;
    std::vector<float> premul(size_t(width_) * height_ * 4, 0.0f);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            float* out = &premul[(size_t(y) * width_ + x) * 4];
            for (int j = 0; j < supersample_; ++j)
                for (int i = 0; i < supersample_; ++i) {
                    const float* s =
                        &samples_[(size_t(y * supersample_ + j) * width_ * supersample_ + x * supersample_ + i) * 4];
                    for (int k = 0; k < 4; ++k)
                        out[k] += s[k];
                }
            for (int k = 0; k < 4; ++k)
                out[k] /= float(n);
        }

    std::vector<uint8_t> rgba(premul.size(), 0);
    auto quantise = [](float v, float offset) { return uint8_t(std::lround(Clamp01(v) * 255.0f + offset)); };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t at = (size_t(y) * width_ + x) * 4;
            const float a = premul[at + 3];
            // The offset depends only on pixel position and a fixed seed, so the same picture
            // dithers the same way every run.
            const float offset = dither ? (Hash01(x, y, 0x5eed) - 0.5f) * 0.9f : 0.0f;
            const uint8_t alpha = quantise(a, 0);
            rgba[at + 3] = alpha;
            // A pixel whose alpha rounds to 0 keeps colour 0, which marks it as unpainted for the
            // bleeding below.
            if (alpha == 0)
                continue;
            for (int k = 0; k < 3; ++k)
                rgba[at + k] = uint8_t(std::lround(std::min(255.0f, std::max(0.0f, premul[at + k] / a * 255.0f + offset))));
        }

    // Two passes of colour bleeding into the transparent border are enough
    // for bilinear sampling; the alpha stays 0.
    for (int pass = 0; pass < 2; ++pass) {
        // Reading rgba while writing next grows colour by exactly one ring of pixels per pass
        // instead of letting it run across a row.
        std::vector<uint8_t> next = rgba;
        std::vector<bool> painted(size_t(width_) * height_);
        for (size_t i = 0; i < painted.size(); ++i)
            painted[i] = rgba[i * 4 + 3] != 0 || rgba[i * 4] != 0 || rgba[i * 4 + 1] != 0 || rgba[i * 4 + 2] != 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const size_t at = size_t(y) * width_ + x;
                if (painted[at])
                    continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_)
                            continue;
                        const size_t n = size_t(ny) * width_ + nx;
                        if (!painted[n])
                            continue;
                        for (int k = 0; k < 3; ++k)
                            sum[k] += rgba[n * 4 + k];
                        ++count;
                    }
                // Integer mean of the painted pixels in the 3×3 block; a pixel with no painted
                // neighbour is left as it is.
                if (count)
                    for (int k = 0; k < 3; ++k)
                        next[at * 4 + k] = uint8_t(sum[k] / count);
            }
        rgba.swap(next);
    }
    return rgba;
}

std::vector<uint8_t> DropAlpha(const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> rgb(rgba.size() / 4 * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The stride of width · 4 assumes tightly packed rows; stb returns 0 on failure.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool WriteJpeg(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels,
               int quality)
{
    // stb returns 0 on failure, which becomes false.
    return stbi_write_jpg(path.c_str(), width, height, channels, pixels.data(), quality) != 0;
}

} // namespace artgen

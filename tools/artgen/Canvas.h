// A supersampled RGBA painting surface for the art generator.
//
// Coordinates are in output pixels (the size of the image written), with
// (0, 0) the top-left corner of the top-left pixel. Every output pixel holds
// supersample x supersample samples; shapes are tested at each sample and the
// final image is their box-filtered average, which gives anti-aliased edges.
// Colours are kept premultiplied so the averaging is correct at edges.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// A straight (not premultiplied) colour with alpha, channels 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" with an optional alpha.
Colour Hex(const char* rgb, float alpha = 1.0f);
Colour Mix(const Colour& from, const Colour& to, float t);
Colour WithAlpha(Colour c, float alpha);
Colour Scale(Colour c, float factor); // rgb times factor, alpha kept

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float SmoothStep(float edge0, float edge1, float x);

enum class Blend { Over, Add };

struct Box {
    float x0, y0, x1, y1;
};

class Canvas {
public:
    Canvas(int width, int height, int supersample);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Later paints take their coordinates relative to this point (frames of a
    // sprite sheet are drawn in their own coordinates).
    void SetOrigin(float x, float y) { originX_ = x; originY_ = y; }

    // Paints every sample inside the shape. `distance(x, y)` is a signed
    // distance in output pixels, negative inside; `shade(x, y)` gives the
    // colour there. Edges are one sample wide, or `feather` pixels when larger.
    // Only samples inside `bounds` (local coordinates) are visited.
    template <class Distance, class Shade>
    void Paint(Box bounds, Distance distance, Shade shade, float feather = 0, Blend blend = Blend::Over);

    // Shade alone, no edge: every sample in `bounds` gets shade's colour.
    template <class Shade>
    void Fill(Box bounds, Shade shade, Blend blend = Blend::Over)
    {
        Paint(bounds, [](float, float) { return -1e9f; }, shade, 0, blend);
    }

    // Box-filters the samples down to 8-bit straight RGBA. `dither` adds a
    // fixed, position-hashed offset of up to half a level (against banding in
    // smooth gradients). Colour under fully transparent pixels is taken from
    // their nearest painted neighbours, so filtered sampling at sprite edges
    // shows no dark fringe.
    std::vector<uint8_t> Resolve(bool dither) const;

private:
    void Put(int sx, int sy, const Colour& c, float coverage, Blend blend);

    int width_, height_, supersample_;
    float originX_ = 0, originY_ = 0;
    std::vector<float> samples_; // premultiplied RGBA per sample
};

template <class Distance, class Shade>
void Canvas::Paint(Box bounds, Distance distance, Shade shade, float feather, Blend blend)
{
    const float step = 1.0f / float(supersample_);
    const float edge = std::max(feather, step);
    const int sx0 = std::max(0, int((bounds.x0 + originX_) * supersample_) - 1);
    const int sy0 = std::max(0, int((bounds.y0 + originY_) * supersample_) - 1);
    const int sx1 = std::min(width_ * supersample_, int((bounds.x1 + originX_) * supersample_) + 2);
    const int sy1 = std::min(height_ * supersample_, int((bounds.y1 + originY_) * supersample_) + 2);
    for (int sy = sy0; sy < sy1; ++sy) {
        const float y = (float(sy) + 0.5f) * step - originY_;
        for (int sx = sx0; sx < sx1; ++sx) {
            const float x = (float(sx) + 0.5f) * step - originX_;
            const float coverage = Clamp01(0.5f - distance(x, y) / edge);
            if (coverage <= 0)
                continue;
            Put(sx, sy, shade(x, y), coverage, blend);
        }
    }
}

// Writes straight RGBA pixels as PNG, or drops alpha and writes JPEG
// (channels 3, or 1 for a grey image given as one byte per pixel; the file
// then still holds three equal colour components).
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Writes straight RGBA pixels as a DXT5 DDS file with its whole mip chain.
bool WriteDds(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
bool WriteJpeg(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels,
               int quality);
std::vector<uint8_t> DropAlpha(const std::vector<uint8_t>& rgba);

} // namespace artgen

/*
 * Draws into a 4:2:0 picture, where luma is written for every pixel and chroma only at pixels with
 * even row and even column. Each chroma sample therefore takes its value from the top-left pixel
 * of its 2 x 2 block.
 */
#include "YuvPicture.h"

#include <algorithm>

namespace moviegen {

namespace {

uint8_t ClampToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// ChromaWidth() and ChromaHeight() read width and height, and cr reads cb's size; this relies on
// members being initialised in declaration order (width, height, luma, cb, then cr).
YuvPicture::YuvPicture(int width_, int height_)
    : width(width_), height(height_), luma(size_t(width_) * height_),
      cb(size_t(ChromaWidth()) * ChromaHeight()), cr(cb.size())
{
}

void YuvPicture::Fill(uint8_t y, uint8_t u, uint8_t v)
{
    std::fill(luma.begin(), luma.end(), y);
    std::fill(cb.begin(), cb.end(), u);
    std::fill(cr.begin(), cr.end(), v);
}

void YuvPicture::FillRect(int x0, int y0, int x1, int y1, uint8_t y, uint8_t u, uint8_t v)
{
    // Clipping to the picture; a rectangle wholly outside leaves an empty range and writes
    // nothing.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int row = y0; row < y1; ++row)
        for (int column = x0; column < x1; ++column) {
            luma[size_t(row) * width + column] = y;
            if ((row & 1) == 0 && (column & 1) == 0) {
                const size_t c = size_t(row / 2) * ChromaWidth() + column / 2;
                cb[c] = u;
                cr[c] = v;
            }
        }
}

void YuvPicture::SetRgb(int x, int y, int r, int g, int b)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    // Integer studio-range conversion; white (255, 255, 255) gives ((220 * 255 + 128) >> 8) + 16 =
    // 219 + 16 = 235.
    luma[size_t(y) * width + x] = ClampToByte(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    if ((x & 1) == 0 && (y & 1) == 0) {
        const size_t c = size_t(y / 2) * ChromaWidth() + x / 2;
        cb[c] = ClampToByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
        cr[c] = ClampToByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    }
}

} // namespace moviegen

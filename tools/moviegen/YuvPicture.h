#pragma once

#include <cstdint>
#include <vector>

namespace moviegen {

// One picture in Y'CbCr 4:2:0: a full-size luma plane and two chroma planes
// of half the width and height (rounded up), rows top to bottom.
struct YuvPicture {
    YuvPicture(int width, int height);

    // Fills every sample of each plane with one value.
    void Fill(uint8_t y, uint8_t cb, uint8_t cr);
    // Fills the rectangle [x0, x1) x [y0, y1) of the picture; its chroma
    // samples are those whose top-left luma sample lies inside.
    void FillRect(int x0, int y0, int x1, int y1, uint8_t y, uint8_t cb, uint8_t cr);
    // Sets one picture pixel from 8-bit RGB (studio-range BT.601); the chroma
    // sample of its 2 x 2 block is taken from the block's top-left pixel.
    void SetRgb(int x, int y, int r, int g, int b);

    int ChromaWidth() const { return (width + 1) / 2; }
    int ChromaHeight() const { return (height + 1) / 2; }

    int width;
    int height;
    std::vector<uint8_t> luma;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;
};

} // namespace moviegen

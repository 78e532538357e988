#pragma once

#include "foundation/Data.h"

#include <cstdint>

namespace wf {

// One decoded picture: width x height pixels, rows top to bottom, each
// (Y << 16) | (U << 8) | V, so in memory the bytes are V, U, Y, 0 as the
// video texture's upload expects.
class VideoFrame : public ph::Data<unsigned int> {
public:
    explicit VideoFrame(uint32_t pixelCount) : ph::Data<unsigned int>(pixelCount) {}

    uint32_t GetNumber() const { return number_; }
    void SetNumber(uint32_t number) { number_ = number; }

private:
    uint32_t number_ = 0;
};

} // namespace wf

#pragma once

#include "foundation/Rect.h"

#include <cstdint>

namespace pr {

// Draws an untextured rectangle in an ARGB colour (blend mode: colour added,
// alpha blending).
void FillRect(const ph::Rect_t<float>& rect, uint32_t color);

} // namespace pr

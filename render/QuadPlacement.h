#pragma once

// Small steps of drawing a textured quad that sprites, movies and widgets
// share: where its corners go, and its colour faded by an opacity.

#include "engine/Engine.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"

#include <cstdint>

namespace pr {

// Below this effective opacity an element draws nothing.
constexpr float kMinimumDrawnOpacity = 0.01f;

// Puts the quad's corners at the points (top-left, top-right, bottom-right,
// bottom-left) and gives each the colour; texture coordinates stay.
void PlaceQuad(Engine_Quad& quad, const ph::Vector<float> (&corners)[4], uint32_t color);

// The same over an upright rectangle.
void PlaceQuad(Engine_Quad& quad, const ph::Rect_t<float>& rect, uint32_t color);

// The ARGB colour with its alpha multiplied by the opacity.
uint32_t ScaleAlpha(uint32_t color, float opacity);

} // namespace pr

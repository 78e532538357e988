/*
 * Writes corner positions and one colour into an engine quad and fades ARGB colours; the rectangle
 * form builds corners clockwise from the top-left and passes them on.
 */
#include "render/QuadPlacement.h"

namespace pr {

void PlaceQuad(Engine_Quad& quad, const ph::Vector<float> (&corners)[4], uint32_t color)
{
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = corners[i].x;
        quad.v[i].y = corners[i].y;
        quad.v[i].col = color;
    }
}

void PlaceQuad(Engine_Quad& quad, const ph::Rect_t<float>& rect, uint32_t color)
{
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    const ph::Vector<float> corners[4] = {
        {rect.x, rect.y}, {right, rect.y}, {right, bottom}, {rect.x, bottom}};
    PlaceQuad(quad, corners, color);
}

uint32_t ScaleAlpha(uint32_t color, float opacity)
{
    // Example: 0xFF102030 at opacity 0.5 gives alpha 127 (127.5 truncated), so 0x7F102030.
    const auto alpha = static_cast<uint32_t>(static_cast<float>(color >> 24) * opacity);
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace pr

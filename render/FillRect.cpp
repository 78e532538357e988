/*
 * Draws a coloured quad through the engine, holding an engine reference only for the draw and
 * skipping it when none exists.
 */
#include "render/FillRect.h"

#include "render/EngineReference.h"
#include "render/QuadPlacement.h"

namespace pr {

void FillRect(const ph::Rect_t<float>& rect, uint32_t color)
{
    Engine_Quad quad;
    quad.blend = BLEND_ADD_COLOR | BLEND_ALPHA;
    PlaceQuad(quad, rect, color);
    EngineReference engine;
    if (engine)
        engine->Gfx_RenderQuad(&quad);
}

} // namespace pr

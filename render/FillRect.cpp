#include "render/FillRect.h"

#include "render/EngineReference.h"

namespace pr {

void FillRect(const ph::Rect_t<float>& rect, uint32_t color)
{
    Engine_Quad quad;
    quad.blend = BLEND_ADD_COLOR | BLEND_ALPHA;
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    const float corners[4][2] = {{rect.x, rect.y}, {right, rect.y}, {right, bottom}, {rect.x, bottom}};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = corners[i][0];
        quad.v[i].y = corners[i][1];
        quad.v[i].col = color;
    }
    EngineReference engine;
    if (engine)
        engine->Gfx_RenderQuad(&quad);
}

} // namespace pr

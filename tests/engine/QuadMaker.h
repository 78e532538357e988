#pragma once

#include "engine/Engine.h"

#include <cstdint>

// Quads as the render layer makes them: corners top-left, top-right,
// bottom-right, bottom-left; the whole texture when one is given.
inline Engine_Quad MakeQuad(float x, float y, float w, float h, uint32_t color,
                            Engine_Texture* tex = nullptr, int32_t blend = BLEND_ALPHA)
{
    Engine_Quad quad;
    const float xs[4] = {x, x + w, x + w, x};
    const float ys[4] = {y, y, y + h, y + h};
    const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        quad.v[i].x = xs[i];
        quad.v[i].y = ys[i];
        quad.v[i].col = color;
        quad.v[i].tx = quad.v[i].tx2 = us[i];
        quad.v[i].ty = quad.v[i].ty2 = vs[i];
    }
    quad.tex = tex;
    quad.blend = blend;
    return quad;
}

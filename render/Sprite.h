#pragma once

#include "engine/Engine.h"
#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"
#include "render/EngineReference.h"
#include "render/Texture.h"

#include <cstdint>

namespace pr {

// A rectangle of a texture (the texture rectangle, in texture pixels) drawn
// as one render quad, with a hot spot that is placed at the drawing position,
// a colour per vertex and a blend mode. A sprite without a texture draws an
// untextured quad in its colour.
//
// Vertex order: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
// Every sprite holds one engine reference for its whole life and draws
// through it.
class Sprite : public ph::RefCounter {
public:
    // The texture named (from the texture lookup): the whole image, hot spot
    // at its centre. Without a texture: a 1 x 1 rectangle, hot spot (0, 0).
    Sprite(const ph::string& textureName, bool flag);
    // The rectangle (x, y, w, h) of the texture (or of none), hot spot (0, 0).
    Sprite(Texture* texture, float x, float y, float w, float h);
    ~Sprite() override;

    // Draws with the hot spot at (x, y).
    void Render(float x, float y);
    // As Render with the alpha byte of the colour multiplied by alpha (0..1)
    // for this draw only.
    void RenderWithAlpha(float x, float y, float alpha);
    // Rotated (radians) and scaled about the hot spot, placed at (x, y);
    // vscale 0 means vscale = hscale.
    void RenderTransformed(float x, float y, float rotation, float hscale, float vscale = 0.0f);
    // Stretched over the rectangle between the two corners; the hot spot is
    // ignored.
    void RenderStretched(float x1, float y1, float x2, float y2);
    void RenderStretchedWithAlpha(float x1, float y1, float x2, float y2, float alpha);

    // Takes a reference on the new texture and drops the old one. When the
    // surface size changes, the texture coordinates are rescaled so that they
    // keep addressing the same pixels.
    void SetTexture(Texture* texture);
    Texture* GetTexture() const { return texture_.Get(); }

    // The texture rectangle; the hot spot does not change.
    void SetTextureRect(float x, float y, float w, float h);
    ph::Rect_t<float> GetTextureRect() const { return ph::Rect_t<float>(texX_, texY_, texW_, texH_); }

    // Pixel-exact hit test of a point relative to the top-left corner of the
    // unrotated, unscaled texture rectangle: true when the pixel there is not
    // fully transparent. False without a texture, outside the rectangle, for
    // NaN and for pixels outside the texture.
    bool TestPoint(float x, float y);

    // Kept for scripts; the alpha test needs no preparation.
    void generateAlphaTestCache(int level);

    // A copy of the quad with vertices 1 and 2 at x = width and vertices 2
    // and 3 at y = height (the rectangle's local corners); the caller places
    // and draws it.
    void GetQuad(Engine_Quad* quad) const;
    // The quad as it was last placed by a Render call.
    const Engine_Quad& GetRenderQuad() const { return quad_; }

    void SetHotSpot(float x, float y);
    float GetHotX() const { return hotX_; }
    float GetHotY() const { return hotY_; }

    // The texture rectangle's size.
    float GetWidth() const { return texW_; }
    float GetHeight() const { return texH_; }

    void SetBlendMode(int mode) { quad_.blend = mode; }
    int GetBlendMode() const { return quad_.blend; }

    // Vertex 0's ARGB colour.
    uint32_t GetColor() const { return quad_.v[0].col; }
    // Parses hexadecimal text (text that does not parse gives 0) and sets it
    // on all four vertices.
    void SetColor(const ph::string& hex);
    // Eight upper-case hexadecimal digits.
    ph::string GetColorStr() const;
    // The ARGB colour of all four vertices.
    void SetVertexColors(uint32_t color);

protected:
    // Texture coordinates from the texture rectangle and the stored texture
    // size.
    void ApplyTextureCoordinates(float left, float top, float right, float bottom);
    void Submit();

    Engine_Quad quad_;
    float texX_ = 0.0f;
    float texY_ = 0.0f;
    float texW_ = 1.0f;
    float texH_ = 1.0f;
    // Surface size of the texture (1 x 1 without one); texture coordinates
    // are pixels divided by it.
    float textureWidth_ = 1.0f;
    float textureHeight_ = 1.0f;
    float hotX_ = 0.0f;
    float hotY_ = 0.0f;
    ph::Pointer<Texture> texture_;
    EngineReference engine_;

private:
    void InitQuad();
    // Puts alpha x (vertex 0's alpha) on all four vertices; returns vertex
    // 0's colour as it was, for SetVertexColors after the draw.
    uint32_t ScaleAlpha(float alpha);
};

} // namespace pr

/*
 * Draws one textured quad. The texture rectangle (texX_ to texH_) in texture pixels becomes 0..1
 * coordinates by dividing by the surface size held in textureWidth_ and textureHeight_, and the
 * hot spot is the point Render places at the given position. Every draw writes corner positions
 * into quad_ and submits it; the alpha variants fade the vertex colour, draw, then restore it.
 * TestPoint maps a point in the rectangle back to a surface pixel and asks the texture for its
 * alpha.
 */
#include "render/Sprite.h"

#include "render/TextureLookup.h"

#include <cmath>

namespace pr {

namespace {

constexpr float kSpriteZ = 0.5f;

// Sizes below one pixel (and NaN) count as 1, so texture coordinates never
// divide by zero.
float SurfaceExtent(int32_t size)
{
    return size >= 1 ? static_cast<float>(size) : 1.0f;
}

} // namespace

void Sprite::InitQuad()
{
    // Every vertex starts at the same depth and opaque white with alpha blending; texture and
    // positions come later.
    for (Engine_Vertex& vertex : quad_.v) {
        vertex.z = kSpriteZ;
        vertex.col = 0xFFFFFFFFu;
    }
    quad_.blend = BLEND_ALPHA;
}

Sprite::Sprite(const ph::string& textureName, bool flag)
{
    InitQuad();
    Texture* texture = LookUpTexture(textureName, flag);
    quad_.tex = texture ? texture->GetHandle() : nullptr;
    if (texture) {
        // SetTexture comes first so the surface size is known before SetTextureRect divides by it.
        SetTexture(texture);
        SetTextureRect(0.0f, 0.0f, static_cast<float>(texture->GetImageWidth()),
                       static_cast<float>(texture->GetImageHeight()));
        // Whole pixels, so that an odd-sized picture drawn at a whole position
        // stays on the pixel grid.
        hotX_ = static_cast<float>(texture->GetImageWidth() / 2);
        // A 65 by 33 image gets its hot spot at (32, 16).
        hotY_ = static_cast<float>(texture->GetImageHeight() / 2);
    } else {
        // Without a texture the rectangle is 1 by 1.
        SetTextureRect(0.0f, 0.0f, 1.0f, 1.0f);
    }
}

Sprite::Sprite(Texture* texture, float x, float y, float w, float h)
    : texX_(x), texY_(y), texW_(w), texH_(h), texture_(texture)
{
    InitQuad();
    if (texture) {
        textureWidth_ = SurfaceExtent(texture->GetSurfaceWidth());
        textureHeight_ = SurfaceExtent(texture->GetSurfaceHeight());
        quad_.tex = texture->GetHandle();
    }
    // Example: rectangle (32, 0, 32, 16) on a 64 by 32 surface gives coordinates 0.5, 0 to 1, 0.5.
    ApplyTextureCoordinates(x / textureWidth_, y / textureHeight_, (x + w) / textureWidth_,
                            (y + h) / textureHeight_);
}

Sprite::~Sprite() = default;

// Vertices run top-left, top-right, bottom-right, bottom-left, the same order the position writers
// use.
void Sprite::ApplyTextureCoordinates(float left, float top, float right, float bottom)
{
    quad_.v[0].tx = left;
    quad_.v[0].ty = top;
    quad_.v[1].tx = right;
    quad_.v[1].ty = top;
    quad_.v[2].tx = right;
    quad_.v[2].ty = bottom;
    quad_.v[3].tx = left;
    quad_.v[3].ty = bottom;
}

void Sprite::Submit()
{
    // Without an engine reference the draw is dropped.
    if (engine_)
        engine_->Gfx_RenderQuad(&quad_);
}

void Sprite::Render(float x, float y)
{
    // The hot spot is subtracted so it lands on (x, y); the quad keeps the rectangle's size in
    // pixels.
    const float left = x - hotX_;
    const float top = y - hotY_;
    RenderStretched(left, top, left + texW_, top + texH_);
}

uint32_t Sprite::ScaleAlpha(float alpha)
{
    const uint32_t color = quad_.v[0].col;
    // Clamped: a factor outside 0..1 (or NaN) must not carry into the colour
    // bytes or overflow the conversion.
    const float scaled = static_cast<float>(color >> 24) * alpha;
    // Example: alpha 0x80 with factor 0.5 gives 64, so 0x80FFFFFF becomes 0x40FFFFFF; vertex 0's
    // old colour is returned so the caller can restore all four.
    const uint32_t newAlpha = !(scaled > 0.0f) ? 0u : scaled >= 255.0f ? 255u : uint32_t(scaled);
    SetVertexColors((newAlpha << 24) | (color & 0x00FFFFFFu));
    return color;
}

void Sprite::RenderWithAlpha(float x, float y, float alpha)
{
    const uint32_t color = ScaleAlpha(alpha);
    Render(x, y);
    SetVertexColors(color);
}

void Sprite::RenderTransformed(float x, float y, float rotation, float hscale, float vscale)
{
    // A vertical scale of 0 means the same as the horizontal one.
    if (vscale == 0.0f)
        vscale = hscale;
    // Corners are scaled offsets from the hot spot, so rotation turns the sprite about its hot
    // spot.
    const float a1 = -hotX_ * hscale;
    const float b1 = -hotY_ * vscale;
    const float a2 = (texW_ - hotX_) * hscale;
    const float b2 = (texH_ - hotY_) * vscale;
    const float corners[4][2] = {{a1, b1}, {a2, b1}, {a2, b2}, {a1, b2}};
    if (rotation != 0.0f) {
        const float cosine = std::cos(rotation);
        const float sine = std::sin(rotation);
        for (int i = 0; i < 4; ++i) {
            quad_.v[i].x = x + corners[i][0] * cosine - corners[i][1] * sine;
            quad_.v[i].y = y + corners[i][0] * sine + corners[i][1] * cosine;
        }
    } else {
        for (int i = 0; i < 4; ++i) {
            quad_.v[i].x = x + corners[i][0];
            quad_.v[i].y = y + corners[i][1];
        }
    }
    Submit();
}

void Sprite::RenderStretched(float x1, float y1, float x2, float y2)
{
    quad_.v[0].x = x1;
    quad_.v[0].y = y1;
    quad_.v[1].x = x2;
    quad_.v[1].y = y1;
    quad_.v[2].x = x2;
    quad_.v[2].y = y2;
    quad_.v[3].x = x1;
    quad_.v[3].y = y2;
    Submit();
}

void Sprite::RenderStretchedWithAlpha(float x1, float y1, float x2, float y2, float alpha)
{
    const uint32_t color = ScaleAlpha(alpha);
    RenderStretched(x1, y1, x2, y2);
    SetVertexColors(color);
}

void Sprite::SetTexture(Texture* texture)
{
    texture_ = texture;
    quad_.tex = texture ? texture->GetNativeTexture() : nullptr;
    const float width = texture ? SurfaceExtent(texture->GetSurfaceWidth()) : 1.0f;
    const float height = texture ? SurfaceExtent(texture->GetSurfaceHeight()) : 1.0f;
    // An unchanged surface size leaves the coordinates as they are.
    if (width == textureWidth_ && height == textureHeight_)
        return;
    for (Engine_Vertex& vertex : quad_.v) {
        // Rescaling keeps each vertex on the same pixel: 0.5 on a 64-wide surface becomes 0.25 on
        // a 128-wide one, still pixel 32.
        vertex.tx = vertex.tx * textureWidth_ / width;
        vertex.ty = vertex.ty * textureHeight_ / height;
    }
    textureWidth_ = width;
    textureHeight_ = height;
}

void Sprite::SetTextureRect(float x, float y, float w, float h)
{
    texX_ = x;
    texY_ = y;
    texW_ = w;
    texH_ = h;
    ApplyTextureCoordinates(x / textureWidth_, y / textureHeight_, (x + w) / textureWidth_,
                            (y + h) / textureHeight_);
}

bool Sprite::TestPoint(float x, float y)
{
    // Written so that NaN fails every comparison and is rejected.
    if (!texture_ || !(x >= 0.0f && x < texW_ && y >= 0.0f && y < texH_))
        return false;
    const int32_t surfaceWidth = texture_->GetSurfaceWidth();
    const int32_t surfaceHeight = texture_->GetSurfaceHeight();
    if (surfaceWidth < 1 || surfaceHeight < 1)
        return false;
    // The pixel of the current frame's corner plus the point, wrapped back
    // onto the surface for rectangles that reach past its right or bottom
    // edge.
    float px = x + textureWidth_ * quad_.v[0].tx;
    float py = y + textureHeight_ * quad_.v[0].ty;
    // Example: a 64-wide surface, vertex 0 at 0.5 (pixel 32) and x = 40 give 72, wrapped to 8.
    if (px >= surfaceWidth)
        px = std::fmod(px, static_cast<float>(surfaceWidth));
    if (py >= surfaceHeight)
        py = std::fmod(py, static_cast<float>(surfaceHeight));
    // Only coordinates on the surface reach the texture (this also keeps the
    // conversion to integers defined).
    if (!(px >= 0.0f && px < surfaceWidth && py >= 0.0f && py < surfaceHeight))
        return false;
    return texture_->TestPixelAlpha(
        ph::Vector<int32_t>(static_cast<int32_t>(px), static_cast<int32_t>(py)), 1);
}

void Sprite::generateAlphaTestCache(int level)
{
    // Without a texture nothing is cached.
    if (texture_)
        texture_->generateAlphaTestCache(level);
}

void Sprite::GetQuad(Engine_Quad* quad) const
{
    if (!quad)
        return;
    *quad = quad_;
    // The copy keeps the last drawn positions, except that the right corners' x becomes texW_ and
    // the bottom corners' y becomes texH_.
    quad->v[1].x = texW_;
    quad->v[2].x = texW_;
    quad->v[2].y = texH_;
    quad->v[3].y = texH_;
}

void Sprite::SetHotSpot(float x, float y)
{
    hotX_ = x;
    hotY_ = y;
}

void Sprite::SetColor(const ph::string& hex)
{
    SetVertexColors(ph::ParseHexInt(hex));
}

ph::string Sprite::GetColorStr() const
{
    return ph::ToHexString(GetColor());
}

void Sprite::SetVertexColors(uint32_t color)
{
    // All four vertices share one colour; the alpha helpers read it back from vertex 0.
    for (Engine_Vertex& vertex : quad_.v)
        vertex.col = color;
}

} // namespace pr

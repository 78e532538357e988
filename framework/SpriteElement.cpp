/*
 * Shows an animation as a scene element. UpdateTransform recomputes the frame's four screen
 * corners and their bounding box when the base transform changed, and it refreshes the whole-pixel
 * local size on every pass. MakeQuad and Draw place the animation's quad at those corners. HitTest
 * narrows in three steps: the bounding box, then the local rectangle through the inverse world
 * matrix, then the texture.
 */
#include "framework/SpriteElement.h"

#include "engine/Engine_Impl.h"
#include "foundation/Matrix.h"
#include "render/Animation.h"
#include "render/QuadPlacement.h"

#include <cmath>

namespace wf {

SpriteElement::SpriteElement() = default;

SpriteElement::~SpriteElement() = default;

void SpriteElement::SetAnimation(pr::Animation* animation)
{
    animation_ = animation;
    // The corners follow the new frame size at the next render even when
    // nothing else about the transform changes.
    transformDirty_ = true;
    // Without an animation the element keeps its previous hot spot.
    if (animation)
        SetHotSpot(animation->GetHotX(), animation->GetHotY());
}

void SpriteElement::SetBlendColor(uint32_t color)
{
    blendColor_ = color;
    spriteFlags_ |= kHasBlendColor;
}

void SpriteElement::SetBlendMode(int mode)
{
    if (animation_)
        animation_->SetBlendMode(mode);
}

int SpriteElement::GetBlendMode() const
{
    return animation_ ? animation_->GetBlendMode() : -1;
}

void SpriteElement::SetHitTestBoundsOnly(bool boundsOnly)
{
    if (boundsOnly)
        spriteFlags_ |= kHitTestBoundsOnly;
    else
        spriteFlags_ &= ~kHitTestBoundsOnly;
}

void SpriteElement::UseGlobalMatrix(bool use)
{
    useGlobalMatrix_ = use;
}

void SpriteElement::OnHotSpotChanged(const ph::Vector<float>&)
{
    if (animation_)
        animation_->SetHotSpot(hotSpot_.x, hotSpot_.y);
    transformDirty_ = true;
}

bool SpriteElement::update(float dt)
{
    // The animation advances before the dead check, so even a dead element moves on one step; a
    // hidden one keeps its frame.
    if (visible_ && animation_)
        animation_->Update(dt);
    if (dead_)
        return false;
    UpdateChildren(dt);
    // The flag is read again after the children ran; false asks the parent to drop this element.
    return !dead_;
}

bool SpriteElement::UpdateTransform(int frameStamp)
{
    const bool changed = Element::UpdateTransform(frameStamp);
    if (!animation_)
        return changed;
    const float width = animation_->GetWidth();
    const float height = animation_->GetHeight();
    if (changed) {
        // The frame's own rectangle. Where the animation was last drawn on
        // its own (a cursor, a direct Render) must not move the element.
        corners_[0] = ph::Vector<float>(0.0f, 0.0f);
        corners_[1] = ph::Vector<float>(width, 0.0f);
        corners_[2] = ph::Vector<float>(width, height);
        corners_[3] = ph::Vector<float>(0.0f, height);
        ph::Matrix::TransformPoints(corners_, worldMatrix_);
        screenBounds_ = ph::Rect_t<float>::FromPoints(corners_);
    }
    // This is refreshed on every pass, even when the transform did not change, so a frame-size
    // change still reaches the hit test; trunc turns a width of 31.7 into 31.
    localRect_.width = std::trunc(width);
    localRect_.height = std::trunc(height);
    return changed;
}

bool SpriteElement::MakeQuad(Engine_Quad& quad) const
{
    if (!animation_)
        return false;
    const float opacity = GetEffectiveOpacity();
    // A frame too faint to see gives no quad, so Draw submits nothing.
    if (opacity < pr::kMinimumDrawnOpacity)
        return false;
    quad = animation_->GetRenderQuad();
    // The first vertex colour stands for the whole quad unless a blend colour was set; nothing in
    // this file clears that flag once SetBlendColor sets it.
    const uint32_t color = (spriteFlags_ & kHasBlendColor) ? blendColor_ : quad.v[0].col;
    pr::PlaceQuad(quad, corners_, pr::ScaleAlpha(color, opacity));
    return true;
}

void SpriteElement::Draw()
{
    Engine_Impl* engine = Engine_Impl::Instance();
    Engine_Quad quad;
    if (engine && MakeQuad(quad))
        engine->Gfx_RenderQuad(&quad);
}

bool SpriteElement::HitTest(float x, float y)
{
    const ph::Vector<float> point(x, y);
    if (!screenBounds_.Contains(point))
        return false;
    // A flattened element (a scale of 0) covers no area; its inverse would
    // send every point to the local origin.
    if (!worldMatrix_.IsInvertible())
        return false;
    // This maps into the frame's own space, where localRect_ starts at 0, 0; the element's
    // top-left screen corner maps back to (0, 0).
    const ph::Vector<float> local = ph::Matrix::Transform(point, worldMatrix_.Inverse());
    if (!localRect_.Contains(local))
        return false;
    if (spriteFlags_ & kHitTestBoundsOnly)
        return true;
    // The pixel test runs only with a texture; an animation without one counts as solid everywhere
    // inside the rectangle.
    if (animation_ && animation_->GetTexture())
        return animation_->TestPoint(local.x, local.y);
    return true;
}

SpriteElement* CreateSprite()
{
    return ph::Autorelease(new SpriteElement());
}

} // namespace wf

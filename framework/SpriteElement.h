#pragma once

#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "foundation/Vector.h"
#include "framework/Element.h"

#include <cstdint>

struct Engine_Quad;

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// The scene element that shows an animation: it advances the animation while
// visible, draws its current frame through the element's world transform,
// tinted by a blend colour and the effective opacity, and answers hit tests
// against its transformed rectangle, pixel by pixel against the texture's
// alpha unless told to use the rectangle alone.
//
// The element's hot spot and the animation's stay equal: setting the
// animation takes its hot spot, and every later change of the element's hot
// spot is copied into the animation.
class SpriteElement : public Element {
public:
    SpriteElement();
    ~SpriteElement() override;

    bool update(float dt) override;
    void Draw() override;
    bool UpdateTransform(int frameStamp) override;
    bool HitTest(float x, float y) override;

    // Kept for scripts; nothing reads it.
    virtual void UseGlobalMatrix(bool use);
    // The tint used instead of the animation's own colour (0xAARRGGBB).
    virtual void SetBlendColor(uint32_t color);

    // Takes a reference on the new animation (null allowed) and releases the
    // old one; a new animation's hot spot becomes the element's.
    void SetAnimation(pr::Animation* animation);
    pr::Animation* GetAnimation() const { return animation_.Get(); }
    // 0xFFFFFFFF until set.
    uint32_t GetBlendColor() const { return blendColor_; }
    // The animation's blend mode; without an animation -1, and setting does
    // nothing.
    void SetBlendMode(int mode);
    int GetBlendMode() const;
    void SetHitTestBoundsOnly(bool boundsOnly);
    bool GetHitTestBoundsOnly() const { return (spriteFlags_ & kHitTestBoundsOnly) != 0; }

    // As of the last transform update: the frame's corners on the screen
    // (top-left, top-right, bottom-right, bottom-left), their bounding box,
    // and the frame's own rectangle (origin 0, 0, whole-pixel size).
    const ph::Vector<float> (&GetCorners() const)[4] { return corners_; }
    ph::Rect_t<float> GetScreenBounds() const { return screenBounds_; }
    ph::Rect_t<float> GetLocalRect() const { return localRect_; }

protected:
    enum : uint32_t {
        kHasBlendColor = 0x1,
        kHitTestBoundsOnly = 0x2,
    };

    void OnHotSpotChanged(const ph::Vector<float>& old) override;
    // The animation's quad at the corners, in the blend colour faded by the
    // effective opacity; false when there is nothing to draw.
    bool MakeQuad(Engine_Quad& quad) const;

    bool useGlobalMatrix_ = true;
    uint32_t spriteFlags_ = 0;
    ph::Pointer<pr::Animation> animation_;
    ph::Vector<float> corners_[4];
    uint32_t blendColor_ = 0xFFFFFFFFu;
    ph::Rect_t<float> localRect_;
    ph::Rect_t<float> screenBounds_;
};

// A new sprite element without an animation, handed to the innermost
// autorelease pool: it lives on only if something takes a reference first.
SpriteElement* CreateSprite();

} // namespace wf

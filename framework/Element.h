#pragma once

#include "foundation/Matrix.h"
#include "foundation/Vector.h"
#include "framework/CompositeObject.h"
#include "framework/Responder.h"

#include <cstdint>
#include <vector>

namespace wf {

// A composite scene object with a 2D transform (position, scale and rotation
// about a hot spot), an opacity that multiplies down the tree, and a
// responder part for input. A point p of the element's own space lands at
// ((p - hotSpot) scaled, rotated) + position in its transform parent's space.
//
// The transform parent is the link parent when one is set, else the scene
// parent when that is an element. The world matrix is rebuilt at most once
// per render frame, after the transform parent's.
class Element : public CompositeObject, public Responder {
public:
    enum : uint32_t {
        kIgnoresMouse = 0x1,
        kIgnoresParentOpacity = 0x2,
    };

    Element() { element_ = this; }
    // Clears the links of the elements linked to this one and this one's
    // entry at its own link parent.
    ~Element() override;

    bool UpdateTransform(int frameStamp) override;

    // Is the point (screen coordinates) on the element? Plain elements have
    // no area.
    virtual bool HitTest(float x, float y);

    // Setters store only a changed value, then notify with the old one.
    void SetPosition(const ph::Vector<float>& position);
    void SetXY(float x, float y);
    void SetX(float x);
    void SetY(float y);
    void SetScale(const ph::Vector<float>& scale);
    void SetScaleXY(float sx, float sy);
    void SetScaleX(float sx);
    void SetScaleY(float sy);
    void SetScale(float scale);
    void SetHotSpot(const ph::Vector<float>& hotSpot);
    void SetHotSpot(float x, float y);
    void SetAngle(float radians);
    // Clamped to [0, 1].
    void SetOpacity(float opacity);
    // Clamped to [0, 1]; no notification.
    void SetTransparency(float transparency);
    void SetIgnoresMouse(bool ignores);
    void SetIgnoresParentOpacity(bool ignores);

    // Makes linkParent the transform parent; position, angle and scale stay
    // as they are. Null unlinks. Refused (logged) when linkParent is this
    // element or follows it in the transform chain.
    void LinkTo(Element* linkParent);
    // Links and re-expresses position, angle and scale relative to the link
    // parent's own fields. Null is ignored.
    void linkWithoutOffset(Element* linkParent);
    Element* GetLinkParent() const { return linkParent_; }

    ph::Vector<float> GetPosition() const { return position_; }
    float GetX() const { return position_.x; }
    float GetY() const { return position_.y; }
    ph::Vector<float> GetScaleVector() const { return scale_; }
    float GetScaleX() const { return scale_.x; }
    float GetScaleY() const { return scale_.y; }
    // The larger of the two factors.
    float GetScale() const { return scale_.x > scale_.y ? scale_.x : scale_.y; }
    ph::Vector<float> GetHotSpot() const { return hotSpot_; }
    float GetAngle() const { return angle_; }
    float GetOpacity() const { return opacity_; }
    float GetTransparency() const { return transparency_; }
    bool GetIgnoresMouse() const { return (flags_ & kIgnoresMouse) != 0; }
    bool GetIgnoresParentOpacity() const { return (flags_ & kIgnoresParentOpacity) != 0; }
    // transparency x opacity, times the scene parent's effective opacity
    // unless this element ignores it.
    float GetEffectiveOpacity() const;

    // Valid once the element was rendered (or UpdateTransform ran).
    ph::Matrix GetLocalMatrix() const { return localMatrix_; }
    ph::Matrix GetWorldMatrix() const { return worldMatrix_; }
    // The element's own world matrix without a copy, for drawing code.
    const ph::Matrix& WorldMatrix() const { return worldMatrix_; }
    int GetTransformStamp() const { return transformStamp_; }

protected:
    virtual void OnPositionChanged(const ph::Vector<float>& old);
    virtual void OnOpacityChanged(float old);
    virtual void OnScaleChanged(const ph::Vector<float>& old);
    virtual void OnHotSpotChanged(const ph::Vector<float>& old);
    virtual void OnAngleChanged(float old);

    Element* GetTransformParent() const;

    ph::Matrix localMatrix_;
    ph::Matrix worldMatrix_;
    int32_t transformStamp_ = 0;
    uint32_t flags_ = 0;
    ph::Vector<float> position_;
    ph::Vector<float> scale_{1.0f, 1.0f};
    ph::Vector<float> hotSpot_;
    float angle_ = 0.0f;
    float opacity_ = 1.0f;
    float transparency_ = 1.0f;

private:
    void RebuildLocalMatrix();
    // Would linking to candidate make this element its own transform ancestor?
    bool WouldMakeCycle(const Element* candidate) const;
    void SetLinkParent(Element* linkParent);

    // Not counted: the element linked to. It clears this link when it is
    // destroyed (through linkedElements_), and this element leaves its list.
    Element* linkParent_ = nullptr;
    // The elements whose link parent is this one.
    std::vector<Element*> linkedElements_;
    // Set while UpdateTransform climbs the chain: a transform chain that
    // loops back (through links and later re-parenting) ends here.
    bool updatingTransform_ = false;
};

} // namespace wf

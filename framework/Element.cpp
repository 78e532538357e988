/*
 * Keeps each element's transform and its links. The setters store position, scale, hot spot and
 * angle, and their change hooks mark the local matrix dirty. UpdateTransform rebuilds the matrices
 * lazily, at most once per frame stamp, after updating the link parent (or else the scene parent)
 * first. Links are kept on both sides, linkParent_ on the child and linkedElements_ on the parent,
 * and the destructor undoes both.
 */
#include "framework/Element.h"

#include "foundation/Log.h"

#include <algorithm>

namespace wf {

namespace {

// Not-a-number (a script's 0/0) counts as 0, so the stored value is always
// a usable alpha factor.
float Clamp01(float value)
{
    // The test !(value > 0) is true for NaN and for negatives alike, so NaN and -0.5 both give 0.
    if (!(value > 0.0f))
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

} // namespace

Element::~Element()
{
    // Leaves its own link parent's list, then orphans every element linked to it. None keeps a
    // dangling linkParent_, and each rebuilds against its scene parent.
    SetLinkParent(nullptr);
    for (Element* linked : linkedElements_) {
        linked->linkParent_ = nullptr;
        linked->transformDirty_ = true;
    }
    // What remains of the object is no longer an element.
    element_ = nullptr;
}

bool Element::HitTest(float, float)
{
    return false;
}

Element* Element::GetTransformParent() const
{
    if (linkParent_)
        return linkParent_;
    Object* parent = Parent();
    return parent ? parent->AsElement() : nullptr;
}

bool Element::UpdateTransform(int frameStamp)
{
    // Returns false when this element is already done this frame, or when a parent chain reaches
    // it again during its own update, which ends recursion on a cycle.
    if (transformStamp_ == frameStamp || updatingTransform_)
        return false;
    updatingTransform_ = true;

    Element* transformParent = GetTransformParent();
    bool parentChanged = false;
    if (transformParent) {
        transformParent->UpdateTransform(frameStamp);
        // The parent counts as changed only if it rebuilt its world matrix in this very frame. A
        // parent that found nothing to do leaves its stamp at frameStamp - 1.
        parentChanged = transformParent->transformStamp_ == frameStamp;
    }
    if (transformDirty_)
        RebuildLocalMatrix();

    updatingTransform_ = false;
    if (!transformDirty_ && !parentChanged) {
        // Stamped one behind the frame, so children see an unchanged parent, yet a second call in
        // this frame checks again instead of returning early. On frame 7 the stored stamp is 6.
        transformStamp_ = frameStamp - 1;
        return false;
    }
    // The local matrix is concatenated with the parent's world matrix, so the parent's transform
    // applies after this element's own.
    worldMatrix_ = localMatrix_;
    if (transformParent)
        worldMatrix_.Concat(transformParent->worldMatrix_);
    transformDirty_ = false;
    transformStamp_ = frameStamp;
    return true;
}

void Element::RebuildLocalMatrix()
{
    // Applied to a point in this order: move the hot spot to the origin, scale, rotate, then move
    // to the position. Parts that would do nothing are skipped.
    ph::Matrix m;
    if (hotSpot_.x != 0.0f || hotSpot_.y != 0.0f)
        m.Concat(ph::Matrix(1, 0, 0, 1, -hotSpot_.x, -hotSpot_.y));
    if (scale_.x != 1.0f || scale_.y != 1.0f)
        m.Concat(ph::Matrix(scale_.x, 0, 0, scale_.y, 0, 0));
    if (angle_ != 0.0f)
        m.Rotate(angle_);
    if (position_.x != 0.0f || position_.y != 0.0f)
        m.Concat(ph::Matrix(1, 0, 0, 1, position_.x, position_.y));
    localMatrix_ = m;
}

void Element::SetPosition(const ph::Vector<float>& position)
{
    if (position.x == position_.x && position.y == position_.y)
        return;
    const ph::Vector<float> old = position_;
    position_ = position;
    OnPositionChanged(old);
}

void Element::SetXY(float x, float y)
{
    SetPosition(ph::Vector<float>(x, y));
}

void Element::SetX(float x)
{
    SetXY(x, position_.y);
}

void Element::SetY(float y)
{
    SetXY(position_.x, y);
}

void Element::SetScale(const ph::Vector<float>& scale)
{
    if (scale.x == scale_.x && scale.y == scale_.y)
        return;
    const ph::Vector<float> old = scale_;
    scale_ = scale;
    OnScaleChanged(old);
}

void Element::SetScaleXY(float sx, float sy)
{
    SetScale(ph::Vector<float>(sx, sy));
}

void Element::SetScaleX(float sx)
{
    SetScaleXY(sx, scale_.y);
}

void Element::SetScaleY(float sy)
{
    SetScaleXY(scale_.x, sy);
}

void Element::SetScale(float scale)
{
    SetScale(ph::Vector<float>(scale, scale));
}

void Element::SetHotSpot(const ph::Vector<float>& hotSpot)
{
    if (hotSpot.x == hotSpot_.x && hotSpot.y == hotSpot_.y)
        return;
    const ph::Vector<float> old = hotSpot_;
    hotSpot_ = hotSpot;
    OnHotSpotChanged(old);
}

void Element::SetHotSpot(float x, float y)
{
    SetHotSpot(ph::Vector<float>(x, y));
}

void Element::SetAngle(float radians)
{
    if (radians == angle_)
        return;
    const float old = angle_;
    angle_ = radians;
    OnAngleChanged(old);
}

void Element::SetOpacity(float opacity)
{
    // Clamped before the comparison, so setting 1.5 when the opacity is already 1 runs no hook.
    opacity = Clamp01(opacity);
    if (opacity == opacity_)
        return;
    const float old = opacity_;
    opacity_ = opacity;
    OnOpacityChanged(old);
}

void Element::SetTransparency(float transparency)
{
    // Unlike SetOpacity, no change hook runs here; the value only feeds GetEffectiveOpacity.
    transparency_ = Clamp01(transparency);
}

void Element::SetIgnoresMouse(bool ignores)
{
    flags_ = ignores ? (flags_ | kIgnoresMouse) : (flags_ & ~kIgnoresMouse);
}

void Element::SetIgnoresParentOpacity(bool ignores)
{
    flags_ = ignores ? (flags_ | kIgnoresParentOpacity) : (flags_ & ~kIgnoresParentOpacity);
}

float Element::GetEffectiveOpacity() const
{
    // Up the scene tree until an element ignores its parent's opacity or
    // the parent is not an element.
    float opacity = 1.0f;
    for (const Element* e = this; e;) {
        // Each level multiplies in both factors. Transparency 0.5 and opacity 0.8 on this element,
        // under a parent with opacity 0.5, give 0.2.
        opacity *= e->transparency_ * e->opacity_;
        if (e->flags_ & kIgnoresParentOpacity)
            break;
        const Object* parent = e->Parent();
        e = parent ? parent->AsElement() : nullptr;
    }
    return opacity;
}

void Element::OnPositionChanged(const ph::Vector<float>&)
{
    transformDirty_ = true;
}

void Element::OnOpacityChanged(float) {}

void Element::OnScaleChanged(const ph::Vector<float>&)
{
    transformDirty_ = true;
}

void Element::OnHotSpotChanged(const ph::Vector<float>&)
{
    transformDirty_ = true;
}

void Element::OnAngleChanged(float)
{
    transformDirty_ = true;
}

bool Element::WouldMakeCycle(const Element* candidate) const
{
    // Walks the candidate's transform chain with a second cursor at double
    // speed, so a chain that already loops (without this element) ends too.
    const Element* slow = candidate;
    const Element* fast = candidate;
    // This element is tested at each of fast's two steps, so no member of the chain is skipped. A
    // null parent means the chain ends without reaching it.
    while (fast) {
        if (fast == this)
            return true;
        fast = fast->GetTransformParent();
        if (!fast)
            return false;
        if (fast == this)
            return true;
        fast = fast->GetTransformParent();
        slow = slow->GetTransformParent();
        if (fast && fast == slow)
            return false;
    }
    return false;
}

void Element::SetLinkParent(Element* linkParent)
{
    // Setting the same parent again does nothing, which also keeps duplicates out of the parent's
    // list.
    if (linkParent == linkParent_)
        return;
    if (linkParent_) {
        std::vector<Element*>& list = linkParent_->linkedElements_;
        const auto entry = std::find(list.begin(), list.end(), this);
        if (entry != list.end())
            list.erase(entry);
    }
    linkParent_ = linkParent;
    if (linkParent_)
        linkParent_->linkedElements_.push_back(this);
    // A new transform parent means a new world matrix.
    transformDirty_ = true;
}

void Element::LinkTo(Element* linkParent)
{
    // A null parent skips the cycle check and simply unlinks.
    if (linkParent && WouldMakeCycle(linkParent)) {
        PH_LOG(ph::kLogError) << "\"" << name_ << "\" cannot be linked to \""
                              << linkParent->name_ << "\": the link would form a cycle";
        return;
    }
    SetLinkParent(linkParent);
}

void Element::linkWithoutOffset(Element* linkParent)
{
    if (!linkParent) {
        PH_LOG(ph::kLogWarning) << "linkWithoutOffset without an element is ignored";
        return;
    }
    if (WouldMakeCycle(linkParent)) {
        PH_LOG(ph::kLogError) << "\"" << name_ << "\" cannot be linked to \""
                              << linkParent->name_ << "\": the link would form a cycle";
        return;
    }
    SetLinkParent(linkParent);
    // The offset is re-expressed relative to the parent's hot spot, so linking does not move the
    // element. An x of 100 under a parent at 40 with hot spot 10 becomes 70.
    position_.x = position_.x - linkParent->position_.x + linkParent->hotSpot_.x;
    position_.y = position_.y - linkParent->position_.y + linkParent->hotSpot_.y;
    angle_ -= linkParent->angle_;
    // A factor of 0 has no inverse: that axis keeps its own factor rather
    // than becoming infinite.
    if (linkParent->scale_.x != 0.0f)
        scale_.x /= linkParent->scale_.x;
    if (linkParent->scale_.y != 0.0f)
        scale_.y /= linkParent->scale_.y;
}

} // namespace wf

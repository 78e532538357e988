/*
 * Keeps a screen rectangle in step with the element's world transform, and tracks hover and button
 * state from the responder calls.
 */
#include "framework/GUIElement.h"

namespace wf {

bool GUIElement::UpdateTransform(int frameStamp)
{
    // Skipped when the world matrix did not change this frame, so the rectangle keeps its last
    // value.
    if (!Element::UpdateTransform(frameStamp))
        return false;
    const ph::Vector<float> origin =
        ph::Matrix::Transform(ph::Vector<float>(bounds_.x, bounds_.y), worldMatrix_);
    // The size uses only the element's own scale: bounds of 100 x 50 at scale (2, 0.5) give 200 x
    // 25.
    screenRect_ = ph::Rect_t<float>(origin.x, origin.y, bounds_.width * scale_.x,
                                    bounds_.height * scale_.y);
    return true;
}

bool GUIElement::HitTest(float x, float y)
{
    return screenRect_.Contains(ph::Vector<float>(x, y));
}

bool GUIElement::MouseDown(InputEvent*)
{
    SetState(kLeftPressed, true);
    return IsEnabled();
}

bool GUIElement::MouseUp(InputEvent*)
{
    SetState(kLeftPressed, false);
    return IsEnabled();
}

bool GUIElement::RightMouseDown(InputEvent*)
{
    SetState(kRightPressed, true);
    return IsEnabled();
}

bool GUIElement::RightMouseUp(InputEvent*)
{
    SetState(kRightPressed, false);
    return IsEnabled();
}

bool GUIElement::MouseEntered(InputEvent*)
{
    SetState(kMouseOver, true);
    return true;
}

bool GUIElement::MouseExited(InputEvent*)
{
    // Leaving also clears both pressed bits, so a button held while the mouse exits does not stay
    // pressed.
    SetState(kMouseOver | kLeftPressed | kRightPressed, false);
    return true;
}

void GUIElement::SetBounds(const ph::Rect_t<float>& bounds)
{
    bounds_ = bounds;
    transformDirty_ = true;
}

} // namespace wf

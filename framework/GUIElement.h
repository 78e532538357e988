#pragma once

#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "framework/Element.h"
#include "framework/script/InvocationArg.h"

#include <cstdint>

namespace wf {

// An element with a bounds rectangle in its own space, the screen rectangle
// derived from it, mouse state and an action for subclasses to invoke.
class GUIElement : public Element {
public:
    enum : uint32_t {
        kEnabled = 0x1,
        kMouseOver = 0x2,
        kLeftPressed = 0x4,
        kRightPressed = 0x8,
    };

    GUIElement() = default;
    ~GUIElement() override = default;

    // Recomputes the screen rectangle when the world matrix changed: the
    // bounds origin through the world matrix, the bounds size times the
    // element's own scale (rotation is not followed).
    bool UpdateTransform(int frameStamp) override;
    // Inside the screen rectangle, edges included.
    bool HitTest(float x, float y) override;

    // A press or release updates the state and is consumed only when enabled.
    bool MouseDown(InputEvent* event) override;
    bool MouseUp(InputEvent* event) override;
    bool RightMouseDown(InputEvent* event) override;
    bool RightMouseUp(InputEvent* event) override;
    bool MouseEntered(InputEvent* event) override;
    bool MouseExited(InputEvent* event) override;

    bool IsEnabled() const { return (state_ & kEnabled) != 0; }
    void SetEnabled(bool enabled) { SetState(kEnabled, enabled); }
    bool IsMouseOver() const { return (state_ & kMouseOver) != 0; }
    bool IsLeftPressed() const { return (state_ & kLeftPressed) != 0; }
    bool IsRightPressed() const { return (state_ & kRightPressed) != 0; }

    InvocationArg<GUIElement*>* GetAction() const { return action_.Get(); }
    void SetAction(InvocationArg<GUIElement*>* action) { action_ = action; }

    ph::Rect_t<float> GetBounds() const { return bounds_; }
    // Reaches the screen rectangle at the next render.
    void SetBounds(const ph::Rect_t<float>& bounds);
    ph::Rect_t<float> GetScreenRect() const { return screenRect_; }

protected:
    void SetState(uint32_t bits, bool on) { state_ = on ? (state_ | bits) : (state_ & ~bits); }

    uint32_t state_ = kEnabled;
    ph::Pointer<InvocationArg<GUIElement*>> action_;
    ph::Rect_t<float> bounds_;
    ph::Rect_t<float> screenRect_;
};

} // namespace wf

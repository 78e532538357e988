#pragma once

#include "foundation/Pointer.h"
#include "foundation/Rect.h"
#include "foundation/String.h"
#include "framework/Element.h"
#include "framework/media/AudioTrack.h"
#include "framework/script/InvocationArg.h"
#include "render/RenderClipper.h"

#include <cstdint>
#include <map>

namespace wf {



// The base of the framework's widgets: a control rectangle, an enabled state
// with hover and press tracking, action / mouse-entered / mouse-exited
// handlers, an action sound and an over sound, a key equivalent that fires
// the action, a tag, named float and string attributes, and a clip rectangle.
//
// The control rectangle's origin is in the element's own space and goes
// through the world matrix; its width and height are used unscaled. Moving
// the element also moves the rectangle's origin to the new position, so a
// control placed by its position counts that position twice; a control
// placed with SetRect at position (0, 0) sits exactly at its rectangle.
//
// The base control draws nothing of its own; its children draw.
class GUIControl : public Element, public pr::RenderClipper {
public:
    using Handler = InvocationArg<GUIControl*>;

    enum : uint32_t {
        kEnabled = 0x1,
        kHovered = 0x2,
        kLeftPressed = 0x4,
        kRightPressed = 0x8,
    };

    GUIControl() = default;
    ~GUIControl() override;

    bool update(float dt) override;
    // Inside the screen rectangle, edges included.
    bool HitTest(float x, float y) override;

    bool MouseDown(InputEvent* event) override;
    // A release after a press on the enabled control runs the action (when
    // one is set), then restarts the over sound.
    bool MouseUp(InputEvent* event) override;
    bool RightMouseDown(InputEvent* event) override;
    bool RightMouseUp(InputEvent* event) override;
    bool MouseEntered(InputEvent* event) override;
    // Clears hover and both presses; declines the event.
    bool MouseExited(InputEvent* event) override;

    int GetTag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    Handler* GetAction() const { return action_.Get(); }
    void SetAction(Handler* action) { action_ = action; }
    Handler* GetMouseEnteredAction() const { return mouseEntered_.Get(); }
    void SetMouseEnteredAction(Handler* action) { mouseEntered_ = action; }
    Handler* GetMouseExitedAction() const { return mouseExited_.Get(); }
    void SetMouseExitedAction(Handler* action) { mouseExited_ = action; }

    bool IsEnabled() const { return (controlFlags_ & kEnabled) != 0; }
    void SetEnabled(bool enabled) { SetControlFlag(kEnabled, enabled); }
    bool IsHovered() const { return (controlFlags_ & kHovered) != 0; }
    bool IsLeftPressed() const { return (controlFlags_ & kLeftPressed) != 0; }
    bool IsRightPressed() const { return (controlFlags_ & kRightPressed) != 0; }
    uint32_t GetControlFlags() const { return controlFlags_; }

    // The audio manager's sound of that name (null when none is loaded).
    void SetActionSound(const ph::string& soundName);
    void SetOverSound(const ph::string& soundName);
    AudioTrack* GetActionSound() const { return actionSound_.Get(); }
    AudioTrack* GetOverSound() const { return overSound_.Get(); }

    // Each stores the value, then calls OnAttributeChanged with the name.
    void SetAttribute(const ph::string& name, float value);
    void SetAttribute(const ph::string& name, const ph::string& value);
    // The attribute, or `fallback` when it was never set.
    float GetFloatAttribute(const ph::string& name, float fallback) const;
    ph::string GetStringAttribute(const ph::string& name) const;
    bool HasFloatAttribute(const ph::string& name) const;

    // An engine key code; the action fires in a frame in which that key went
    // down. Active only for codes 1 to 255.
    int GetKeyEquivalent() const { return keyEquivalent_; }
    void SetKeyEquivalent(int key) { keyEquivalent_ = key; }

    // The element position is not changed.
    void SetRect(float x, float y, float w, float h);
    ph::Rect_t<float> GetRect() const { return rect_; }
    // The rectangle on screen: its origin through the world matrix, its
    // size unscaled (valid once the control was rendered).
    ph::Rect_t<float> GetScreenRect() const;

    // When enabled: restarts the action sound, then runs the action with
    // this control.
    void PerformAction();

protected:
    virtual void OnAttributeChanged(const ph::string& name);
    void OnPositionChanged(const ph::Vector<float>& old) override;

    void SetControlFlag(uint32_t bits, bool on)
    {
        controlFlags_ = on ? (controlFlags_ | bits) : (controlFlags_ & ~bits);
    }
    // Runs the handler (when set) with this control, keeping both alive
    // through the call.
    void InvokeHandler(const ph::Pointer<Handler>& handler);
    static void Restart(AudioTrack* sound);

    std::map<ph::string, float> floatAttributes_;
    std::map<ph::string, ph::string> stringAttributes_;
    uint32_t controlFlags_ = kEnabled;
    ph::Pointer<Handler> mouseExited_;
    ph::Pointer<Handler> mouseEntered_;
    ph::Pointer<Handler> action_;
    ph::Pointer<AudioTrack> actionSound_;
    ph::Pointer<AudioTrack> overSound_;
    int32_t tag_ = -1;
    int32_t keyEquivalent_ = -1;
    ph::Rect_t<float> rect_;
};

} // namespace wf

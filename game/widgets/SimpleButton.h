#pragma once

#include "foundation/Pointer.h"
#include "foundation/String.h"
#include "framework/script/InvocationArg.h"
#include "game/widgets/VantryGUIElement.h"

#include <cstdint>

namespace pr {
class Animation;
} // namespace pr

namespace wf {
class AudioTrack;
} // namespace wf

class SimpleLabel;

// A button drawn from one image cut into frames of equal height, stacked from
// the top: one frame each for normal, pressed, hover and disabled. The frame
// shown follows the state (disabled first, then the switch, then pressed,
// then hover); in switch mode it shows pressed while switched on and normal
// otherwise, whatever the mouse does.
//
// The action (GUIElement::SetAction) runs on a left release over the button
// that follows a left press over it; leaving the button in between cancels
// the click. The right action runs the same way for the right button.
//
// The caption is a hidden, disabled, suspended label that ignores the mouse,
// inserted as the button's last child; the button holds its own reference,
// so the caption outlives the button when something else still holds it.
class SimpleButton : public VantryGUIElement {
public:
    enum : uint32_t {
        kSwitchMode = 0x1,
        kCentreCaption = 0x2,
        kHitTestBoundsOnly = 0x4,
        kAttachedToMouse = 0x8,
    };

    explicit SimpleButton(const ph::string& name);
    ~SimpleButton() override;

    bool update(float dt) override;
    void Draw() override;
    bool UpdateTransform(int frameStamp) override;
    // Inside the screen rectangle and, unless bounds only, on a pixel of the
    // current frame that is not fully transparent. Not affected by
    // suspension.
    bool HitTest(float x, float y) override;

    bool MouseUp(wf::InputEvent* event) override;
    bool MouseEntered(wf::InputEvent* event) override;
    bool RightMouseUp(wf::InputEvent* event) override;

    // The named image cut into max(frame numbers) + 1 frames; the button's
    // bounds become one frame, its hot spot the frame's centre.
    void SetTexture(const ph::string& textureName, int normal, int pressed, int hover,
                    int disabled);
    pr::Animation* GetTexture() const { return animation_.Get(); }
    // The caption, which is then centred on the button at the next
    // transform update.
    SimpleLabel* GetCaption();

    void SetSwitchMode(bool on) { SetFlag(kSwitchMode, on); }
    bool IsSwitch() const { return (buttonFlags_ & kSwitchMode) != 0; }
    void SetSwitch(bool on) { switchedOn_ = on; }
    bool GetSwitch() const { return switchedOn_; }
    void SetHitTestBoundsOnly(bool on) { SetFlag(kHitTestBoundsOnly, on); }
    bool GetHitTestBoundsOnly() const { return (buttonFlags_ & kHitTestBoundsOnly) != 0; }

    // Sounds by the audio manager's name; an unknown name leaves the button
    // silent for that sound.
    void SetActionSound(const ph::string& soundName);
    void SetMouseOverSound(const ph::string& soundName);

    // Follows the mouse every frame, its lower-left corner just right of and
    // above the pointer, until detached (where it then stays).
    void attachToMouse();
    void detachFromMouse() { SetFlag(kAttachedToMouse, false); }
    bool IsAttachedToMouse() const { return (buttonFlags_ & kAttachedToMouse) != 0; }

    using Action = wf::InvocationArg<wf::GUIElement*>;
    void SetRightAction(Action* action) { rightAction_ = action; }
    Action* GetRightAction() const { return rightAction_.Get(); }

    int GetCurrentFrame() const { return currentFrame_; }
    int GetNormalFrame() const { return normalFrame_; }
    int GetPressedFrame() const { return pressedFrame_; }
    int GetHoverFrame() const { return hoverFrame_; }
    int GetDisabledFrame() const { return disabledFrame_; }

private:
    void SetFlag(uint32_t bit, bool on) { buttonFlags_ = on ? (buttonFlags_ | bit) : (buttonFlags_ & ~bit); }
    int PickFrame() const;
    void FollowMouse();

    uint32_t buttonFlags_ = 0;
    int32_t currentFrame_ = 0;
    int32_t normalFrame_ = 0;
    int32_t pressedFrame_ = 0;
    int32_t hoverFrame_ = 0;
    int32_t disabledFrame_ = 0;
    ph::Pointer<pr::Animation> animation_;
    ph::Pointer<SimpleLabel> caption_;
    bool switchedOn_ = false;
    ph::Pointer<wf::AudioTrack> actionSound_;
    ph::Pointer<wf::AudioTrack> mouseOverSound_;
    ph::Pointer<Action> rightAction_;
};

// A new button named name showing the named image as four frames (normal,
// pressed, hover, disabled), handed to the current autorelease pool: it
// lives on only as a child of something.
SimpleButton* CreateSimpleButton(const ph::string& name, const ph::string& textureName);

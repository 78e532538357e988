#include "game/widgets/SimpleButton.h"

#include "engine/Engine_Impl.h"
#include "foundation/Matrix.h"
#include "framework/Application.h"
#include "framework/media/AudioManager.h"
#include "framework/media/AudioTrack.h"
#include "game/widgets/SimpleLabel.h"
#include "render/Animation.h"
#include "render/QuadPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

const char* const kCaptionPrefix = "caption:";

// Stop, then play: a sound already playing starts again from the beginning.
void Restart(wf::AudioTrack* sound)
{
    if (!sound)
        return;
    sound->Stop();
    sound->Play();
}

wf::AudioTrack* FindSound(const ph::string& name)
{
    wf::AudioManager* audio = wf::AudioManager::Instance();
    return audio ? audio->FindSound(name) : nullptr;
}

} // namespace

SimpleButton::SimpleButton(const ph::string& name)
    : caption_(ph::AdoptReference(new SimpleLabel(kCaptionPrefix + name)))
{
    SetName(name);
    Insert(caption_.Get(), static_cast<int>(GetChildCount()));
    caption_->SetBgColor(0, 0, 0, 0);
    caption_->SetTextColor(0xFF, 0, 0, 0);
    caption_->Hide();
    caption_->SetEnabled(false);
    caption_->SetIgnoresMouse(true);
    caption_->SetSuspended(true);
}

// The caption's entry among the children goes with the composite; the
// button's own reference goes here, so whichever is last frees it.
SimpleButton::~SimpleButton() = default;

void SimpleButton::SetTexture(const ph::string& textureName, int normal, int pressed, int hover,
                              int disabled)
{
    animation_ = ph::AdoptReference(new pr::Animation(textureName, false));
    // At least one frame: negative frame numbers must not make the frame
    // height infinite or negative. Counted in 64 bits, so that the largest
    // frame number from a script does not overflow.
    const int64_t highest = std::max({normal, pressed, hover, disabled});
    const int count = static_cast<int>(
        std::clamp<int64_t>(highest + 1, 1, std::numeric_limits<int32_t>::max()));
    animation_->SetFrames(count);
    const float w = animation_->GetWidth();
    const float h = animation_->GetHeight() / static_cast<float>(count);
    animation_->SetHotSpot(w * 0.5f, h * 0.5f);
    animation_->SetTextureRect(0.0f, 0.0f, w, h);
    animation_->SetFrame(normal);

    SetHotSpot(w * 0.5f, h * 0.5f);
    SetBounds(ph::Rect_t<float>(0.0f, 0.0f, w, h));
    normalFrame_ = normal;
    pressedFrame_ = pressed;
    hoverFrame_ = hover;
    disabledFrame_ = disabled;
    currentFrame_ = normal;
}

SimpleLabel* SimpleButton::GetCaption()
{
    buttonFlags_ |= kCentreCaption;
    return caption_.Get();
}

void SimpleButton::SetActionSound(const ph::string& soundName)
{
    actionSound_ = FindSound(soundName);
}

void SimpleButton::SetMouseOverSound(const ph::string& soundName)
{
    mouseOverSound_ = FindSound(soundName);
}

int SimpleButton::PickFrame() const
{
    if (!IsEnabled())
        return disabledFrame_;
    if (IsSwitch())
        return switchedOn_ ? pressedFrame_ : normalFrame_;
    if (IsLeftPressed())
        return pressedFrame_;
    if (IsMouseOver())
        return hoverFrame_;
    return normalFrame_;
}

void SimpleButton::attachToMouse()
{
    buttonFlags_ |= kAttachedToMouse;
    FollowMouse();
}

void SimpleButton::FollowMouse()
{
    const ph::Vector<float> mouse = wf::GetMousePos();
    SetXY(mouse.x + screenRect_.width * 0.5f + 1.0f, mouse.y - (screenRect_.height * 0.5f + 1.0f));
}

bool SimpleButton::update(float dt)
{
    currentFrame_ = PickFrame();
    if (IsAttachedToMouse())
        FollowMouse();
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

bool SimpleButton::UpdateTransform(int frameStamp)
{
    // Before the button's own transform, and also in a frame in which the
    // button did not move: the caption may be asked for at any time.
    if (buttonFlags_ & kCentreCaption) {
        // With the caption aligned centre/centre its text sits in the middle.
        caption_->SetXY(bounds_.width * 0.5f, bounds_.height * 0.5f);
        buttonFlags_ &= ~kCentreCaption;
    }
    if (!wf::GUIElement::UpdateTransform(frameStamp))
        return false;
    if (animation_) {
        const ph::Rect_t<float> frame(0.0f, 0.0f, animation_->GetWidth(), animation_->GetHeight());
        if (frame.width != bounds_.width || frame.height != bounds_.height || bounds_.x != 0.0f ||
            bounds_.y != 0.0f)
            SetBounds(frame);
    }
    return true;
}

void SimpleButton::Draw()
{
    if (!animation_)
        return;
    const float opacity = GetEffectiveOpacity();
    if (opacity < pr::kMinimumDrawnOpacity)
        return;
    Engine_Impl* engine = Engine_Impl::Instance();
    if (!engine)
        return;
    const uint32_t color = ScaleAlpha(animation_->GetColor(), opacity);
    animation_->SetFrame(currentFrame_);
    Engine_Quad quad;
    animation_->GetQuad(&quad);
    pr::PlaceQuad(quad, screenRect_, color);
    engine->Gfx_RenderQuad(&quad);
}

bool SimpleButton::HitTest(float x, float y)
{
    const ph::Vector<float> point(x, y);
    if (!screenRect_.Contains(point))
        return false;
    if (buttonFlags_ & kHitTestBoundsOnly)
        return true;
    // Without an image, or flattened to a scale of 0, no pixel is there.
    if (!animation_ || !worldMatrix_.IsInvertible())
        return false;
    const ph::Vector<float> local = ph::Matrix::Transform(point, worldMatrix_.Inverse());
    // The frame the button shows now, which the last draw may not have set.
    animation_->SetFrame(currentFrame_);
    return animation_->TestPoint(local.x, local.y);
}

bool SimpleButton::MouseUp(wf::InputEvent*)
{
    if (!action_ || !IsLeftPressed())
        return false;
    SetState(kLeftPressed, false);
    if (!IsEnabled())
        return false;
    Restart(actionSound_.Get());
    // The action may replace itself or let the button go.
    const ph::Pointer<wf::GUIElement> self(this);
    const ph::Pointer<Action> action(action_);
    action->Invoke(this);
    return true;
}

bool SimpleButton::RightMouseUp(wf::InputEvent* event)
{
    if (!rightAction_ || !IsRightPressed())
        return wf::GUIElement::RightMouseUp(event);
    SetState(kRightPressed, false);
    if (!IsEnabled())
        return false;
    const ph::Pointer<wf::GUIElement> self(this);
    const ph::Pointer<Action> action(rightAction_);
    action->Invoke(this);
    return true;
}

bool SimpleButton::MouseEntered(wf::InputEvent*)
{
    Restart(mouseOverSound_.Get());
    SetState(kMouseOver, true);
    return true;
}

SimpleButton* CreateSimpleButton(const ph::string& name, const ph::string& textureName)
{
    SimpleButton* button = new SimpleButton(name);
    button->SetTexture(textureName, 0, 1, 2, 3);
    return ph::Autorelease(button);
}

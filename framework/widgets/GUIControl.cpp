/*
 * Implements the shared control behaviour. Mouse callbacks set and clear the hover and press bits
 * in controlFlags_; a left release that follows a press on the enabled control performs the
 * action, and update fires it from the key equivalent before updating the children. Handlers and
 * sounds are held by counted pointers and run through InvokeHandler and Restart, which take extra
 * references so that a handler replacing itself or dropping the control frees nothing still in
 * use. Attributes live in two maps keyed by name, and OnAttributeChanged lets subclasses react.
 */
#include "framework/widgets/GUIControl.h"

#include "engine/Engine_Impl.h"
#include "foundation/Matrix.h"
#include "framework/media/AudioManager.h"
#include "framework/media/AudioTrack.h"

namespace wf {
namespace {

// The key tables hold engine key codes 0 to 255; 0 is no key.
bool IsUsableKey(int key)
{
    // Codes outside 1 to 255, including the default of -1, turn the key equivalent off.
    return key > 0 && key < 256;
}

} // namespace

GUIControl::~GUIControl() = default;

bool GUIControl::update(float dt)
{
    if (IsUsableKey(keyEquivalent_)) {
        Engine_Impl* engine = Engine_Impl::Instance();
        if (engine && engine->Input_KeyDown(keyEquivalent_))
            PerformAction();
    }
    // A key action may mark the control dead; its children are then not updated, and false reports
    // it finished.
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

ph::Rect_t<float> GUIControl::GetScreenRect() const
{
    const ph::Vector<float> origin =
        ph::Matrix::Transform(ph::Vector<float>(rect_.x, rect_.y), worldMatrix_);
    return ph::Rect_t<float>(origin.x, origin.y, rect_.width, rect_.height);
}

bool GUIControl::HitTest(float x, float y)
{
    return GetScreenRect().Contains(ph::Vector<float>(x, y));
}

bool GUIControl::MouseDown(InputEvent*)
{
    SetControlFlag(kLeftPressed, true);
    return true;
}

bool GUIControl::MouseUp(InputEvent*)
{
    // The handler may drop the last reference to this control.
    const ph::Pointer<GUIControl> keepAlive(this);
    // Both bits must be set. A press made while disabled does nothing, and neither does a release
    // whose press was cleared when the mouse left.
    if ((controlFlags_ & (kLeftPressed | kEnabled)) == (kLeftPressed | kEnabled)) {
        if (action_)
            PerformAction();
        Restart(overSound_.Get());
    }
    SetControlFlag(kLeftPressed, false);
    return true;
}

bool GUIControl::RightMouseDown(InputEvent*)
{
    SetControlFlag(kRightPressed, true);
    return true;
}

bool GUIControl::RightMouseUp(InputEvent*)
{
    SetControlFlag(kRightPressed, false);
    return true;
}

bool GUIControl::MouseEntered(InputEvent*)
{
    SetControlFlag(kHovered, true);
    if (IsEnabled())
        InvokeHandler(mouseEntered_);
    return true;
}

bool GUIControl::MouseExited(InputEvent*)
{
    // Leaving clears the presses as well, so dragging out and releasing elsewhere does not fire
    // the action.
    SetControlFlag(kHovered | kLeftPressed | kRightPressed, false);
    if (IsEnabled())
        InvokeHandler(mouseExited_);
    return false;
}

void GUIControl::SetActionSound(const ph::string& soundName)
{
    actionSound_ = AudioManager::Instance()->FindSound(soundName);
}

void GUIControl::SetOverSound(const ph::string& soundName)
{
    overSound_ = AudioManager::Instance()->FindSound(soundName);
}

void GUIControl::SetAttribute(const ph::string& name, float value)
{
    floatAttributes_[name] = value;
    OnAttributeChanged(name);
}

void GUIControl::SetAttribute(const ph::string& name, const ph::string& value)
{
    stringAttributes_[name] = value;
    OnAttributeChanged(name);
}

float GUIControl::GetFloatAttribute(const ph::string& name, float fallback) const
{
    const auto found = floatAttributes_.find(name);
    return found == floatAttributes_.end() ? fallback : found->second;
}

ph::string GUIControl::GetStringAttribute(const ph::string& name) const
{
    const auto found = stringAttributes_.find(name);
    return found == stringAttributes_.end() ? ph::string() : found->second;
}

bool GUIControl::HasFloatAttribute(const ph::string& name) const
{
    return floatAttributes_.count(name) != 0;
}

void GUIControl::SetRect(float x, float y, float w, float h)
{
    rect_ = ph::Rect_t<float>(x, y, w, h);
}

void GUIControl::PerformAction()
{
    if (!IsEnabled())
        return;
    const ph::Pointer<GUIControl> keepAlive(this);
    Restart(actionSound_.Get());
    InvokeHandler(action_);
}

void GUIControl::OnAttributeChanged(const ph::string&) {}

void GUIControl::OnPositionChanged(const ph::Vector<float>&)
{
    // The new position overwrites the rectangle's origin, which GetScreenRect then passes through
    // the world matrix.
    rect_.x = position_.x;
    rect_.y = position_.y;
    transformDirty_ = true;
}

void GUIControl::InvokeHandler(const ph::Pointer<Handler>& handler)
{
    if (!handler)
        return;
    // The handler may replace itself or drop the control.
    const ph::Pointer<Handler> call = handler;
    const ph::Pointer<GUIControl> keepAlive(this);
    call->Invoke(this);
}

void GUIControl::Restart(AudioTrack* sound)
{
    if (!sound)
        return;
    // Stopping first makes a sound that is already playing start again from its beginning.
    const ph::Pointer<AudioTrack> keep(sound);
    sound->Stop();
    sound->Play();
}

} // namespace wf

#include "game/screens/Screen.h"

#include "foundation/Log.h"
#include "framework/Animator.h"
#include "framework/Application.h"
#include "framework/ElementHitTestPredicate.h"
#include "framework/SpriteElement.h"
#include "framework/Timer.h"
#include "framework/script/InvocationImplVoid.h"
#include "game/screens/ScreenStack.h"

#include <cstdint>
#include <iomanip>
#include <ostream>

namespace gf {

namespace {

constexpr float kFadeTime = 0.25f;

// The screen's own search: only its tracked elements (ignoresMouse set) that
// are visible enough to be seen, never the screen itself.
class TestPointPred : public wf::ElementHitTestPredicate {
public:
    TestPointPred(float x, float y, Screen* screen) : ElementHitTestPredicate(x, y), screen_(screen)
    {
    }

    bool Test(wf::Element* element) override
    {
        if (element == screen_ || !element->GetIgnoresMouse())
            return false;
        if (!(element->GetEffectiveOpacity() > 0.15f))
            return false;
        return element->HitTest(x, y);
    }

private:
    Screen* screen_;
};

// A paused animator added to the screen, keyed for an opacity change over
// the fade time, and started.
void PlayOpacityFade(Screen* screen, float from, float to)
{
    wf::Animator* animator = new wf::Animator;
    animator->SetKey(wf::kTraceOpacity, 0.0f, from);
    animator->SetKey(wf::kTraceOpacity, kFadeTime, to);
    screen->Add(animator);
    animator->Play();
    animator->Release();
}

} // namespace

std::ostream& operator<<(std::ostream& out, LoggedAddress value)
{
    return out << "0x" << std::uppercase << std::hex << std::setfill('0') << std::setw(8)
               << reinterpret_cast<uintptr_t>(value.address);
}

Screen::Screen(const ph::string& name)
{
    SetName(name);
    PH_LOG(ph::kLogInfo) << "+++ created Screen [" << LoggedAddress{this} << "] {" << name << "}";
}

Screen::~Screen()
{
    if (stack_)
        stack_->ForgetLinkedScreen(this);
    PH_LOG(ph::kLogInfo) << "--- deleted Screen [" << LoggedAddress{this} << "] {" << GetName()
                         << "}";
}

bool Screen::update(float dt)
{
    const ph::Vector<float> mouse = wf::GetMousePos();
    TestPointPred predicate(mouse.x, mouse.y, this);
    elementUnderMouse_ = wf::FindTopmostElement(this, predicate);
    if (dead_)
        return false;
    UpdateChildren(dt);
    return !dead_;
}

bool Screen::HitTest(float, float)
{
    return elementUnderMouse_ != nullptr;
}

wf::SpriteElement* Screen::CreateObject(const ph::string& name, pr::Animation* image, float x,
                                        float y, int z, float angleDegrees, float sx, float sy)
{
    wf::SpriteElement* sprite = new wf::SpriteElement;
    sprite->SetName(name);
    sprite->SetAnimation(image);
    sprite->SetXY(x, y);
    sprite->SetZ(z);
    sprite->SetAngle(static_cast<float>(static_cast<double>(angleDegrees) * 3.1415927 / 180.0));
    sprite->SetScaleXY(sx, sy);
    sprite->SetIgnoresMouse(true);
    Add(sprite);
    sprite->SetNextResponder(this);
    return ph::Autorelease(sprite);
}

wf::Element* Screen::GetElementUnderMouse()
{
    return elementUnderMouse_.Get();
}

wf::Element* Screen::GetElementByName(const ph::string& name)
{
    wf::Object* found = GetChildByName(name, true);
    return found ? found->AsElement() : nullptr;
}

wf::Element* Screen::FindFirstElementByString(const ph::string& name)
{
    return GetElementByName(name);
}

void Screen::Unload()
{
    if (stack_)
        stack_->PopScreen(this);
}

void Screen::FadeIn()
{
    PlayOpacityFade(this, 0.0f, 1.0f);
}

void Screen::FadeOut()
{
    // Leaving the stack may drop the last reference but the scene's; a
    // destroyed screen has none there, and nothing left to fade.
    const ph::Pointer<Screen> keepAlive(this);
    // Through the virtual operation: a scripted screen unloads in Lua.
    Unload();
    if (IsDead())
        return;
    PlayOpacityFade(this, 1.0f, 0.0f);
    wf::Timer* timer =
        new wf::Timer(wf::MakeInvocation<wf::Element>(this, &wf::Object::Destroy), kFadeTime);
    Add(timer);
    timer->Release();
    // A paused screen still runs its fade and its timer.
    Go();
}

void Screen::SetScreenStack(ScreenStack* stack)
{
    PH_LOG(ph::kLogWarning) << "clearing screen stack for " << GetName();
    if (stack == stack_)
        return;
    if (stack_)
        stack_->ForgetLinkedScreen(this);
    stack_ = stack;
    if (stack_)
        stack_->NoteLinkedScreen(this);
}

ScreenStack* Screen::GetScreenStack() const
{
    PH_LOG(ph::kLogWarning) << "getting screen stack from " << GetName();
    return stack_;
}

} // namespace gf

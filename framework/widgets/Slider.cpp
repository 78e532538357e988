/*
 * Draws its own background, the inherited bar and the knob, and turns a press into a drag through
 * the application's mouse tracking. BeginDrag records the start value, sets kDragging and hands
 * OnDragMove and OnDragEnd to drag_. Each move maps the pointer onto the track and sets the value.
 * Act, run at the end of the drag and on each move when continuous, restarts the action sound and
 * invokes the action handler.
 */
#include "framework/widgets/Slider.h"

#include "framework/Application.h"
#include "framework/script/InvocationImplArg.h"
#include "render/Animation.h"
#include "render/RenderContext.h"

#include <cmath>

namespace wf {

Slider::Slider() = default;

Slider::~Slider() = default;

void Slider::SetBackgroundTexture(const ph::string& textureName)
{
    sliderBackground_ = ph::AdoptReference(new pr::Animation(textureName, false));
}

void Slider::SetKnobTexture(const ph::string& textureName)
{
    knobTexture_ = ph::AdoptReference(new pr::Animation(textureName, false));
}

void Slider::SetKnobTexture(pr::Animation* animation)
{
    // Shares the given animation rather than loading one; null leaves the slider with no knob to
    // draw.
    knobTexture_ = animation;
}

ph::Vector<float> Slider::KnobPosition() const
{
    const ph::Rect_t<float> r = GetScreenRect();
    const auto k = static_cast<float>(knobSize_);
    // For example, horizontal, x 0, width 200, knob 20, value 0.5: (200 - 20) * 0.5 + 10 = 100,
    // the rectangle's middle.
    if (IsHorizontal())
        return ph::Vector<float>((r.width - k) * value_ + k / 2 + r.x, r.height / 2 + r.y);
    return ph::Vector<float>(r.width / 2 + r.x, (r.height - k) * value_ + k / 2 + r.y);
}

void Slider::Draw()
{
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    if (context)
        context->SetClipRect(GetClippingRect());
    const float opacity = GetEffectiveOpacity();
    if (sliderBackground_) {
        const ph::Rect_t<float> r = GetScreenRect();
        sliderBackground_->RenderStretchedWithAlpha(r.x, r.y, r.x + r.width, r.y + r.height, opacity);
    }
    DrawBar();
    if (knobTexture_) {
        const ph::Vector<float> knob = KnobPosition();
        knobTexture_->RenderWithAlpha(knob.x, knob.y, opacity);
    }
    if (context)
        context->ResetClipRect();
}

bool Slider::MouseDown(InputEvent*)
{
    if (IsEnabled())
        BeginDrag();
    return true;
}

void Slider::BeginDrag()
{
    Application* application = Application::Instance();
    // Tracking that runs for someone else would ignore this drag's handlers.
    if (!application || application->IsTrackingMouse())
        return;
    SetSliderFlag(kDragging, true);
    valueAtDragStart_ = value_;
    const ph::Pointer<Application::MouseHandler> move =
        MakeInvocationArg<Slider, ph::Vector<float>>(this, &Slider::OnDragMove);
    const ph::Pointer<Application::MouseHandler> end =
        MakeInvocationArg<Slider, ph::Vector<float>>(this, &Slider::OnDragEnd);
    drag_.Start(move.Get(), end.Get());
}

void Slider::OnDragMove(ph::Vector<float> point)
{
    const ph::Rect_t<float> r = GetScreenRect();
    const auto k = static_cast<float>(knobSize_);
    const float track = IsHorizontal() ? r.width - k : r.height - k;
    // A knob as long as the rectangle leaves no track, and dividing by zero would give an infinite
    // or NaN value.
    if (track == 0.0f)
        return;
    const float along = IsHorizontal() ? point.x - r.x : point.y - r.y;
    // For example, with the pointer 60 past r.x, knob 20 and track 180: (60 - 10) / 180 is about
    // 0.28; points beyond either end are clamped by SetValue.
    SetValue((along - k / 2) / track);
    if (IsContinuous())
        Act();
}

void Slider::OnDragEnd(ph::Vector<float>)
{
    SetSliderFlag(kDragging, false);
    Act();
}

void Slider::Act()
{
    if (!IsEnabled())
        return;
    // Keeps the slider alive while the handler runs, in case the handler releases the last
    // reference to it.
    const ph::Pointer<GUIControl> keepAlive(this);
    Restart(actionSound_.Get());
    InvokeHandler(action_);
}

} // namespace wf

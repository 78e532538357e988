/*
 * Keeps a clamped fill value and two stretched images, and draws them inside the control's clip
 * rectangle while clipping is on.
 */
#include "framework/widgets/ProgressBar.h"

#include "render/Animation.h"
#include "render/RenderContext.h"

#include <cmath>

namespace wf {

ProgressBar::ProgressBar() = default;

ProgressBar::~ProgressBar() = default;

void ProgressBar::SetValue(float value)
{
    if (std::isnan(value))
        return;
    // For example, 1.7 becomes 1 and -0.2 becomes 0.
    value_ = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

void ProgressBar::SetBackgroundTexture(const ph::string& textureName)
{
    background_ = ph::AdoptReference(new pr::Animation(textureName, false));
}

void ProgressBar::SetProgressTexture(const ph::string& textureName)
{
    progress_ = ph::AdoptReference(new pr::Animation(textureName, false));
}

void ProgressBar::Draw()
{
    // The context is only fetched while clipping, so the clip rectangle is set and reset as a pair
    // around the drawing.
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    if (context)
        context->SetClipRect(GetClippingRect());
    DrawBar();
    if (context)
        context->ResetClipRect();
}

void ProgressBar::DrawBar()
{
    const ph::Rect_t<float> r = GetScreenRect();
    const float opacity = GetEffectiveOpacity();
    if (progress_) {
        const float x1 = r.x + horizontalMargin_ / 2;
        const float y1 = r.y + verticalMargin_ / 2;
        const float w = r.width - horizontalMargin_;
        const float h = r.height - verticalMargin_;
        // For example, with x 10, width 200, horizontal margin 20 and value 0.5: x1 is 20, w is
        // 180 and the right edge is 20 + 90 = 110.
        progress_->RenderStretchedWithAlpha(x1, y1, x1 + value_ * w, y1 + h, opacity);
    }
    if (background_)
        background_->RenderStretchedWithAlpha(r.x, r.y, r.x + r.width, r.y + r.height, opacity);
}

} // namespace wf

#include "framework/widgets/ScrollView.h"

#include "render/RenderContext.h"

#include <cmath>

namespace wf {

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

void ScrollView::SetContentView(GUIControl* content)
{
    // Kept alive while it moves between parents.
    const ph::Pointer<GUIControl> incoming(content);
    if (content_ && content_->Parent())
        content_->Parent()->Remove(content_.Get());
    content_ = incoming;
    if (!content_)
        return;
    if (Object* parent = content_->Parent())
        parent->Remove(content_.Get());
    Add(content_.Get());
}

bool ScrollView::update(float dt)
{
    UpdateClipping();
    return GUIControl::update(dt);
}

void ScrollView::UpdateClipping()
{
    if (!content_)
        return;
    const ph::Rect_t<float> v = rect_;
    const ph::Rect_t<float> c = content_->GetRect();
    overflowFlags_ = (v.width < c.width ? kContentWider : 0u) | (v.height < c.height ? kContentTaller : 0u);
    if (overflowFlags_) {
        content_->SetClippingRect(static_cast<int32_t>(v.x), static_cast<int32_t>(v.y),
                                  static_cast<int32_t>(v.width), static_cast<int32_t>(v.height));
    } else {
        content_->ResetClippingRect();
        // Offset 0 needs no layout: the content is not updated here as well
        // as among the children, which would let it take each typed
        // character and key equivalent twice a frame.
        const ph::Rect_t<float> placed = content_->GetRect();
        content_->SetRect(placed.x, v.y, placed.width, placed.height);
    }
}

void ScrollView::ScrollTo(float position)
{
    if (!content_)
        return;
    const ph::Pointer<GUIControl> content = content_;
    // Lets the content lay itself out first (a list view sizes itself).
    content->update(0.0f);
    const ph::Rect_t<float> v = rect_;
    const ph::Rect_t<float> c = content->GetRect();
    float offset = 0.0f;
    if (v.height <= c.height) {
        offset = scrollStep_ != 0.0f ? std::trunc(position / scrollStep_) * scrollStep_ : position;
        if (std::isnan(offset) || offset < 0.0f)
            offset = 0.0f;
        if (offset > c.height - v.height)
            offset = c.height - v.height;
    }
    content->SetRect(c.x, v.y - offset, c.width, c.height);
}

void ScrollView::Render(int frameStamp)
{
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    if (context)
        context->SetClipRect(GetClippingRect());
    GUIControl::Render(frameStamp);
    if (context)
        context->ResetClipRect();
}

} // namespace wf

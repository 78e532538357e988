/*
 * Implements the list control. Adding items, clearing them or changing the line height only marks
 * the layout dirty, so the rectangle's height is recomputed at the next update. Draw sets the clip
 * rectangle and calls DrawItems, which renders each row's fill and text with the font named by the
 * attributes, then the selection animation. MouseUp turns the mouse's offset from the top of the
 * screen rectangle into a row index. The font attributes feed the line height through
 * OnAttributeChanged.
 */
#include "framework/widgets/ListView.h"

#include "foundation/NumberConversion.h"
#include "framework/Application.h"
#include "render/Animation.h"
#include "render/FillRect.h"
#include "render/Font.h"
#include "render/QuadPlacement.h"
#include "render/RenderContext.h"
#include "render/TextureCache.h"

#include <cmath>

namespace wf {
namespace {

constexpr const char* kFontName = "Font name";
constexpr const char* kFontSize = "Font size";

// No name is no font (an empty font would draw nothing either).
pr::Font* FontNamed(const ph::string& name)
{
    pr::TextureCache* cache = name.empty() ? nullptr : pr::TextureCache::Instance();
    return cache ? cache->GetFont(name) : nullptr;
}

// The overlap of a and b; a rectangle of zero width and height is no limit,
// and rectangles that do not overlap give the zero rectangle.
ph::Rect_t<float> Intersect(const ph::Rect_t<float>& a, const ph::Rect_t<float>& b)
{
    // Example: a = (10, 10, 100, 50) and b = (60, 0, 100, 30) give left 60, top 10, right 110 and
    // bottom 30, so the result is (60, 10, 50, 20).
    if (b.width == 0.0f && b.height == 0.0f)
        return a;
    if (a.width == 0.0f && a.height == 0.0f)
        return b;
    const float left = std::fmax(a.x, b.x);
    const float top = std::fmax(a.y, b.y);
    const float right = std::fmin(a.x + a.width, b.x + b.width);
    const float bottom = std::fmin(a.y + a.height, b.y + b.height);
    // Rectangles that only touch at an edge pass this check and give a result of zero width or
    // zero height.
    if (right < left || bottom < top)
        return ph::Rect_t<float>();
    return ph::Rect_t<float>(left, top, right - left, bottom - top);
}

} // namespace

ListView::ListView() = default;

ListView::~ListView() = default;

void ListView::AddItem(const ph::string& text, int32_t value)
{
    if (text.empty())
        return;
    items_.push_back(ph::AdoptReference(new ListItem(text, value)));
    layoutFlags_ |= kLayoutDirty;
}

void ListView::RemoveAllItems()
{
    // Reset before clearing, so the selection never indexes past the emptied list.
    selected_ = -1;
    items_.clear();
    layoutFlags_ |= kLayoutDirty;
}

void ListView::SelectItem(const ph::string& text)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->text == text) {
            selected_ = static_cast<int32_t>(i);
            return;
        }
    }
}

void ListView::SelectItem(int32_t value)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->value == value) {
            selected_ = static_cast<int32_t>(i);
            return;
        }
    }
}

void ListView::SetSelectedPos(int index)
{
    if (index >= 0 && index < GetItemCount())
        selected_ = index;
}

ph::string ListView::GetSelectedItem() const
{
    if (selected_ < 0 || selected_ >= GetItemCount())
        return ph::string();
    return items_[static_cast<size_t>(selected_)]->text;
}

void ListView::SetSelectionAnimation(pr::Animation* animation)
{
    selectionAnimation_ = animation;
}

void ListView::SetLineHeight(float height)
{
    if (height == lineHeight_)
        return;
    lineHeight_ = height;
    layoutFlags_ |= kLayoutDirty;
}

void ListView::OnAttributeChanged(const ph::string& name)
{
    // Either attribute can change the line height. A size alone does nothing until a font name is
    // set and that font is found.
    if (name != kFontName && name != kFontSize)
        return;
    const ph::string fontName = GetStringAttribute(kFontName);
    if (fontName.empty())
        return;
    pr::Font* font = FontNamed(fontName);
    if (!font)
        return;
    // Example: a font line height of 20 with "Font size" 1.5 gives rows 30 high; without a size
    // the factor is 1.
    SetLineHeight(font->GetLineHeight() * GetFloatAttribute(kFontSize, 1.0f));
}

void ListView::UpdateLayout()
{
    // Example: three items at line height 30 give a height of 90.
    rect_.height = items_.empty() ? 1.0f : lineHeight_ * static_cast<float>(items_.size());
    layoutFlags_ &= ~kLayoutDirty;
}

bool ListView::update(float dt)
{
    if (layoutFlags_ & kLayoutDirty)
        UpdateLayout();
    return GUIControl::update(dt);
}

void ListView::Draw()
{
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    if (context)
        context->SetClipRect(GetClippingRect());
    if (!items_.empty())
        DrawItems();
    if (context)
        context->ResetClipRect();
}

void ListView::DrawItems()
{
    const ph::Rect_t<float> r = GetScreenRect();
    const float opacity = GetEffectiveOpacity();
    // Without a font the rows are still filled and the selection shown.
    pr::Font* font = FontNamed(GetStringAttribute(kFontName));
    const float size = GetFloatAttribute(kFontSize, 1.0f);
    // The font comes from the shared cache, so its scale is saved here. Both scale and colour are
    // put back after the rows so that other text drawn with it is unchanged.
    const float oldScale = font ? font->GetScale() : 1.0f;
    if (font) {
        font->SetScale(size);
        font->SetColor(pr::ScaleAlpha(0xFFFFFFFFu, opacity));
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const float top = r.y + static_cast<float>(i) * lineHeight_;
        // The fill marks the selection only when no animation is set; a selected_ of -1 matches no
        // row.
        if (static_cast<int32_t>(i) == selected_ && !selectionAnimation_)
            pr::FillRect(ph::Rect_t<float>(r.x, top, r.width, lineHeight_),
                         pr::ScaleAlpha(selectionColor_, opacity));
        if (font)
            font->Render(r.x + r.width * 0.5f, top, pr::TEXT_CENTER | pr::TEXT_MIDDLE,
                         items_[i]->text.c_str());
    }
    if (font) {
        font->SetColor(0xFFFFFFFFu);
        font->SetScale(oldScale);
    }
    if (selectionAnimation_) {
        // Example: rows 30 high, a font height of 20, selection 1 and top 0 give y = 60 - 5 = 55,
        // which is 5 above the selected row's bottom. With no font the offset is half a row.
        const float fontHeight = font ? font->GetLineHeight() * size : 0.0f;
        const float y = r.y + static_cast<float>(selected_ + 1) * lineHeight_ -
                        (lineHeight_ - fontHeight) * 0.5f;
        selectionAnimation_->RenderWithAlpha(r.x + r.width * 0.5f, y, opacity);
    }
}

bool ListView::MouseUp(InputEvent* event)
{
    const ph::Vector<float> p = GetMousePos();
    const ph::Rect_t<float> r = GetScreenRect();
    ph::Rect_t<float> area = r;
    if (IsClipping()) {
        const ph::Rect_t<int32_t> clip = GetClippingRect();
        area = Intersect(r, ph::Rect_t<float>(static_cast<float>(clip.x), static_cast<float>(clip.y),
                                              static_cast<float>(clip.width),
                                              static_cast<float>(clip.height)));
    }
    // A zero line height would divide by zero. The area tested is the screen rectangle, cut down
    // to the clip rectangle while clipping.
    if (lineHeight_ != 0.0f && area.Contains(p))
        // A tiny or NaN line height (from a script's font size) makes a
        // quotient no int holds.
        selected_ = ph::TruncateToInt32((p.y - r.y) / lineHeight_);
    // The base release still runs afterwards, so any action fires with the new selection already
    // set.
    GUIControl::MouseUp(event);
    return true;
}

} // namespace wf

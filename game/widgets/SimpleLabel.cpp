/*
 * Shows text in a shared bitmap font looked up by name in the texture cache, and measures it only
 * when flagged. SetText sets the measuring flag. The next UpdateTransform runs Measure and turns
 * the measured box into bounds shifted by the alignment bits. Draw fills the background and
 * renders the text. Measure and Draw change the shared font's settings and rely on a FontSettings
 * guard to put them back.
 */
#include "game/widgets/SimpleLabel.h"

#include "render/FillRect.h"
#include "render/Font.h"
#include "render/TextureCache.h"

#include <algorithm>

namespace {

// Null when there is no texture cache.
pr::Font* CachedFont(const ph::string& name)
{
    pr::TextureCache* cache = pr::TextureCache::Instance();
    return cache ? cache->GetFont(name) : nullptr;
}

// The font's settings a label changes while it uses the shared font.
class FontSettings {
public:
    // Saves five settings here and writes them back in the destructor, so each return after the
    // guard is made leaves the shared font as found; copies are deleted so the restore runs once.
    explicit FontSettings(pr::Font& font)
        : font_(font), scale_(font.GetScale()), color_(font.GetColor()),
          tracking_(font.GetTracking()), spacing_(font.GetSpacing()),
          rotation_(font.GetRotation())
    {
    }
    ~FontSettings()
    {
        font_.SetScale(scale_);
        font_.SetColor(color_);
        font_.SetTracking(tracking_);
        font_.SetSpacing(spacing_);
        font_.SetRotation(rotation_);
    }
    FontSettings(const FontSettings&) = delete;
    FontSettings& operator=(const FontSettings&) = delete;

private:
    pr::Font& font_;
    float scale_;
    uint32_t color_;
    float tracking_;
    float spacing_;
    float rotation_;
};

} // namespace

SimpleLabel::SimpleLabel(const ph::string& name)
{
    SetName(name);
    SetText(name);
    transformDirty_ = true;
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::SetText(const ph::string& text)
{
    text_ = text;
    CachedFont(fontName_);
    labelFlags_ |= kNeedsMeasuring;
}

void SimpleLabel::SetTextAlignment(const ph::string& horizontal, const ph::string& vertical)
{
    // An empty word keeps the previous alignment; an unknown word sets no bit, which means left or
    // top.
    if (horizontal.empty() || vertical.empty())
        return;
    uint32_t alignment = 0;
    if (horizontal == "center")
        alignment |= kAlignCenter;
    else if (horizontal == "right")
        alignment |= kAlignRight;
    if (vertical == "center")
        alignment |= kAlignMiddle;
    else if (vertical == "bottom")
        alignment |= kAlignBottom;
    alignment_ = alignment;
}

void SimpleLabel::SetTextColor(int a, int r, int g, int b)
{
    textColor_ = ComposeColor(a, r, g, b);
}

void SimpleLabel::SetBgColor(int a, int r, int g, int b)
{
    backgroundColor_ = ComposeColor(a, r, g, b);
}

void SimpleLabel::Measure()
{
    // Cleared before the early return, so a missing font or empty text leaves an empty box that is
    // not measured again until SetText.
    labelFlags_ &= static_cast<uint8_t>(~kNeedsMeasuring);
    textBox_ = ph::Rect_t<float>();
    pr::Font* font = CachedFont(fontName_);
    if (!font || text_.empty())
        return;
    FontSettings saved(*font);
    const float s = GetScale();
    font->SetScale(fontScale_ * s);
    font->SetTracking(tracking_ * s);
    font->SetSpacing(spacing_ * s);
    // Each newline adds a line: two newlines give 3 lines, so the height is 3 x line height x the
    // font scale set above (fontScale_ x widget scale).
    const auto lines = 1 + std::count(text_.begin(), text_.end(), '\n');
    textBox_ = ph::Rect_t<float>(0.0f, 0.0f, font->GetStringWidth(text_.c_str()),
                                 static_cast<float>(lines) * font->GetLineHeight() *
                                     font->GetScale());
}

bool SimpleLabel::UpdateTransform(int frameStamp)
{
    if (labelFlags_ & kNeedsMeasuring) {
        Measure();
        ph::Rect_t<float> bounds = textBox_;
        // Bits 0-1 hold the horizontal anchor and bits 2-3 the vertical. With centre and bottom
        // (6) on a 100 x 20 box, 6 & 3 = 2 halves the width, so x -= 50; 6 & 12 = 4 is not middle,
        // so y -= 20.
        const uint32_t horizontal = alignment_ & 3u;
        if (horizontal != 0)
            bounds.x -= textBox_.width * ((horizontal & kAlignCenter) ? 0.5f : 1.0f);
        const uint32_t vertical = alignment_ & 12u;
        if (vertical != 0)
            bounds.y -= textBox_.height * ((vertical & kAlignMiddle) ? 0.5f : 1.0f);
        SetBounds(bounds);
    }
    return wf::GUIElement::UpdateTransform(frameStamp);
}

void SimpleLabel::Draw()
{
    pr::Font* font = CachedFont(fontName_);
    if (!font)
        return;
    FontSettings saved(*font);
    const float opacity = GetEffectiveOpacity();
    const float s = GetScale();
    font->SetColor(ScaleAlpha(textColor_, opacity));
    font->SetScale(fontScale_ * s);
    font->SetTracking(tracking_ * s);
    font->SetSpacing(spacing_ * s);
    font->SetRotation(angle_);
    pr::FillRect(screenRect_, ScaleAlpha(backgroundColor_, opacity));
    const uint32_t horizontal = alignment_ & 3u;
    if (horizontal != 0)
        font->Render(screenRect_.x - bounds_.x * s, screenRect_.y, static_cast<int>(horizontal),
                     text_.c_str());
    else
        font->Render(screenRect_.x, screenRect_.y, pr::TEXT_LEFT, text_.c_str());
}

SimpleLabel* CreateSimpleLabel(const ph::string& name)
{
    return ph::Autorelease(new SimpleLabel(name));
}

/*
 * Holds a text and draws it in a font fetched by name from the texture cache, reading its name,
 * size and alignment from attributes. That font is shared, so each use saves its scale, tracking,
 * spacing and colour and restores them afterwards. When editable, each update passes the engine's
 * character for the frame to Type, which handles backspace, return, escape, the length limit and
 * the character filter. Every edit goes through SetText, which posts TextChanged only when the
 * bytes differ.
 */
#include "framework/widgets/TextField.h"

#include "engine/Engine_Impl.h"
#include "foundation/NumberConversion.h"
#include "framework/widgets/Notification.h"
#include "framework/widgets/NotificationCenter.h"
#include "framework/widgets/Utf8Text.h"
#include "render/Font.h"
#include "render/QuadPlacement.h"
#include "render/RenderContext.h"
#include "render/TextureCache.h"

#include <cmath>
#include <cstring>

namespace wf {
namespace {

constexpr const char* kFontName = "Font name";
constexpr const char* kFontSize = "Font size";
constexpr const char* kTextAlignment = "Text alignment";
constexpr int kDefaultAlignment = pr::TEXT_CENTER | pr::TEXT_MIDDLE;

constexpr int32_t kBackspace = 8;
constexpr int32_t kReturn = 13;
constexpr int32_t kEscape = 27;

// Built before the program's entry runs: every notification copies it.
const ph::string kTextChanged = "TextChanged";

// The font's settings a field changes while it draws with the shared font.
class SavedFontSettings {
public:
    // Captures the settings at construction; the destructor puts them back, so other users of the
    // same font see them unchanged on every way out of the enclosing scope.
    explicit SavedFontSettings(pr::Font& font)
        : font_(font), scale_(font.GetScale()), tracking_(font.GetTracking()),
          spacing_(font.GetSpacing()), color_(font.GetColor())
    {
    }
    ~SavedFontSettings()
    {
        font_.SetColor(color_);
        font_.SetScale(scale_);
        font_.SetTracking(tracking_);
        font_.SetSpacing(spacing_);
    }
    SavedFontSettings(const SavedFontSettings&) = delete;
    SavedFontSettings& operator=(const SavedFontSettings&) = delete;

private:
    pr::Font& font_;
    float scale_;
    float tracking_;
    float spacing_;
    uint32_t color_;
};

// No name is no font (an empty font would draw nothing either).
pr::Font* FontNamed(const ph::string& name)
{
    // An empty name never reaches the cache.
    pr::TextureCache* cache = name.empty() ? nullptr : pr::TextureCache::Instance();
    return cache ? cache->GetFont(name) : nullptr;
}

} // namespace

TextField::TextField()
{
    SetAttribute(kFontName, ph::string(pr::TextureCache::kSystemFontName));
}

// The text is stored directly, so constructing a field posts no TextChanged.
TextField::TextField(const ph::string& text) : text_(text)
{
    SetAttribute(kFontName, ph::string(pr::TextureCache::kSystemFontName));
}

TextField::~TextField() = default;

void TextField::SetText(const ph::string& text)
{
    // An equal text posts nothing.
    if (text == text_)
        return;
    text_ = text;
    // Posted after the assignment, with this field as sender, so handlers already read the new
    // text.
    PostTextChanged(NotificationCenter::DefaultCenter(), this);
}

void TextField::PostTextChanged(NotificationCenter* center, TextField* field)
{
    if (!center)
        return;
    const ph::Pointer<Notification> notification =
        ph::AdoptReference(new Notification(kTextChanged, field));
    center->PostNotification(notification.Get());
}

bool TextField::IsAcceptedCharacter(int32_t c, bool acceptsSeparators)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // Bounding c to 1..127 keeps strchr from matching its own terminator for 0 and from converting
    // codes outside char; for example '(' passes only with separators allowed, and '#' never does.
    return acceptsSeparators && c > 0 && c < 128 && std::strchr("()-[]_ .", c) != nullptr;
}

bool TextField::update(float dt)
{
    // The control part (key equivalent, children) runs once a frame; a
    // second run would fire a key equivalent twice.
    const bool alive = GUIControl::update(dt);
    if (!IsEditable())
        return true;
    Engine_Impl* engine = Engine_Impl::Instance();
    if (engine)
        Type(engine->Input_GetChar());
    return alive && !dead_;
}

void TextField::Type(int32_t c)
{
    switch (c) {
    case 0:
    case kEscape:
        return;
    case kBackspace:
        // Drops the whole last character, not only its last byte: for example bytes 6E C3 A9
        // become 6E.
        if (!text_.empty())
            SetText(DropLastUtf8Character(text_));
        return;
    case kReturn:
        PerformAction();
        return;
    default:
        break;
    }
    // In bytes: the typed characters are single bytes, so stopping there
    // never splits a character.
    if (maxLength_ >= 0 && text_.size() >= static_cast<size_t>(maxLength_))
        return;
    // Only ASCII passes the filter, so the cast to char never changes the value.
    if (IsAcceptedCharacter(c, GetAcceptsSeparatorCharacters()))
        SetText(text_ + static_cast<char>(c));
}

void TextField::Draw()
{
    pr::RenderContext* context = IsClipping() ? pr::RenderContext::Instance() : nullptr;
    if (context)
        context->SetClipRect(GetClippingRect());
    // An empty label draws nothing at all, but an empty editable field still draws its caret.
    pr::Font* font = (text_.empty() && !IsEditable()) ? nullptr : FontNamed(GetStringAttribute(kFontName));
    if (font) {
        const ph::Rect_t<float> r = GetScreenRect();
        const float s = GetFloatAttribute(kFontSize, 1.0f);
        // A script may store any number here, NaN and infinities included.
        const int align = HasFloatAttribute(kTextAlignment)
                              ? ph::TruncateToInt32(GetFloatAttribute(kTextAlignment, 0.0f))
                              : kDefaultAlignment;
        SavedFontSettings saved(*font);
        font->SetScale(s);
        font->SetTracking(tracking_);
        font->SetSpacing(spacing_);

        uint32_t color;
        // A hover colour comes first, then the default colour, both used unfaded; with neither
        // set, the font's own colour is faded by the effective opacity.
        if (IsHovered() && colorAccept_ != kNoColor) {
            color = colorAccept_;
        } else if (colorDefault_ != kNoColor) {
            color = colorDefault_;
        } else {
            const uint32_t own = font->GetColor();
            color = pr::ScaleAlpha(own, GetEffectiveOpacity());
        }
        font->SetColor(color);

        // The caret is the format's trailing "|", printed after the text.
        const char* format = IsEditable() ? "%s|" : "%s";
        if (r.width != 0.0f && r.height != 0.0f) {
            // The box is scaled by the element's scale, then offset by alignment (low two bits
            // horizontal, next two vertical) divided by the font size: for example, x 0, width
            // 100, scale 1, size 2, centred gives px = 50 - 100 / 4 = 25.
            const float w = r.width * scale_.x;
            const float h = r.height * scale_.y;
            float px = r.x;
            if ((align & 3) == pr::TEXT_RIGHT)
                px = r.x + r.width - w / s;
            else if ((align & 3) == pr::TEXT_CENTER)
                px = r.x + r.width / 2 - w / (2 * s);
            float py = r.y;
            if ((align & 12) == pr::TEXT_BOTTOM)
                py = r.y + r.height - h / s;
            else if ((align & 12) == pr::TEXT_MIDDLE)
                py = r.y + r.height / 2 - h / (2 * s);
            font->PrintfBox(px, py, w, h, align, format, text_.c_str());
        } else {
            // With no area, the text is anchored at the rectangle's centre and raised by half its
            // block height: for example 3 lines, line height 10, size 1 put y0 15 above the
            // centre.
            const float x0 = r.x + r.width / 2;
            const float y0 = r.y + r.height / 2 -
                             static_cast<float>(ph::CountLines(text_)) * font->GetLineHeight() * s / 2;
            // Only a label is snapped to whole pixels; an editable field keeps its fractional
            // position.
            if (IsEditable())
                font->Printf(x0, y0, align, format, text_.c_str());
            else
                font->Printf(std::floor(x0), std::floor(y0), align, format, text_.c_str());
        }
    }
    if (context)
        context->ResetClipRect();
}

float TextField::GetRealStringHeight()
{
    pr::Font* font = FontNamed(GetStringAttribute(kFontName));
    if (!font)
        return 0.0f;
    SavedFontSettings saved(*font);
    font->SetScale(GetFloatAttribute(kFontSize, 1.0f));
    // Wraps at the control's width times the horizontal scale; the saved settings restore the
    // font's scale once the height has been measured.
    return font->GetTextBlockHeight(scale_.x * rect_.width, text_.c_str());
}

} // namespace wf

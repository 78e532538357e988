#pragma once

#include "foundation/Rect.h"
#include "foundation/String.h"
#include "game/widgets/VantryGUIElement.h"

#include <cstdint>

// A line or block of bitmap-font text ("\n" starts a line) with a text and a
// background colour, alignment about its position, and its own font, scale,
// tracking and spacing. The font is borrowed from the texture cache for each
// draw and left as it was found.
//
// The text is measured only when asked (construction, SetText), at the next
// transform update; the bounds follow the measured box, moved by the
// alignment so that the position is the anchor (left, right or centre; top,
// bottom or centre).
class SimpleLabel : public VantryGUIElement {
public:
    enum : uint32_t {
        kAlignRight = 1,
        kAlignCenter = 2,
        kAlignBottom = 4,
        kAlignMiddle = 8,
    };

    // The text starts as the name.
    explicit SimpleLabel(const ph::string& name);
    ~SimpleLabel() override;

    void Draw() override;
    bool UpdateTransform(int frameStamp) override;

    void SetText(const ph::string& text);
    const ph::string& GetText() const { return text_; }
    // "center" / "right" (anything else: left) and "center" / "bottom"
    // (anything else: top), compared exactly; an empty word changes nothing.
    void SetTextAlignment(const ph::string& horizontal, const ph::string& vertical);
    uint32_t GetAlignment() const { return alignment_; }
    // ((a * 256 + r) * 256 + g) * 256 + b; components are not masked.
    void SetTextColor(int a, int r, int g, int b);
    uint32_t GetTextColor() const { return textColor_; }
    void SetBgColor(int a, int r, int g, int b);
    uint32_t GetBgColor() const { return backgroundColor_; }
    void SetFont(const ph::string& fontName) { fontName_ = fontName; }
    const ph::string& GetFont() const { return fontName_; }
    void SetFontScale(float scale) { fontScale_ = scale; }
    void SetFontTracking(float tracking) { tracking_ = tracking; }
    void SetFontSpacing(float spacing) { spacing_ = spacing; }
    // Radians; stored in the font while drawing (glyphs are drawn unrotated).
    void SetFontAngle(float angle) { angle_ = angle; }

    // The last measured size of the text.
    ph::Rect_t<float> GetTextBox() const { return textBox_; }

private:
    enum : uint8_t {
        kNeedsMeasuring = 0x1,
    };

    void Measure();

    ph::string text_;
    uint32_t textColor_ = 0xFFFFFFFFu;
    uint32_t backgroundColor_ = 0;
    ph::string fontName_ = "SystemFont";
    float fontScale_ = 1.0f;
    float tracking_ = 0.0f;
    float spacing_ = 1.0f;
    uint32_t alignment_ = 0;
    float angle_ = 0.0f;
    uint8_t labelFlags_ = 0;
    ph::Rect_t<float> textBox_;
};

// A new label named name (its text too), handed to the current autorelease
// pool: it lives on only as a child of something.
SimpleLabel* CreateSimpleLabel(const ph::string& name);

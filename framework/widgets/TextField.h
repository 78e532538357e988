#pragma once

#include "foundation/String.h"
#include "framework/widgets/GUIControl.h"

#include <cstdint>

namespace wf {

class NotificationCenter;

// A text in a bitmap font: a label, or, when editable, an input line that
// takes the characters typed each frame (letters, digits and, optionally,
// the separators "()-[]_ ."), up to a maximum length, with a "|" caret.
// Every change of the text posts "TextChanged" to the default notification
// centre.
//
// Attributes read while drawing: "Font name" (set to "SystemFont" by the
// constructors), "Font size" (1 when absent) and "Text alignment" (the
// pr::TextAlign flags, TEXT_CENTER | TEXT_MIDDLE when absent).
class TextField : public GUIControl {
public:
    enum : uint32_t {
        kEditable = 0x1,
        kAcceptsSeparators = 0x2,
    };
    // A colour that is not set.
    static constexpr uint32_t kNoColor = 0xFFFFFFFFu;

    TextField();
    explicit TextField(const ph::string& text);
    ~TextField() override;

    // Typing (when editable), then the control update.
    bool update(float dt) override;
    void Draw() override;
    bool AcceptsKeyFocus() override { return IsEditable(); }

    ph::string GetText() const { return text_; }
    // Posts "TextChanged" when the text differs byte for byte.
    void SetText(const ph::string& text);

    bool IsEditable() const { return (textFlags_ & kEditable) != 0; }
    void SetEditable(bool editable) { SetTextFlag(kEditable, editable); }
    bool GetAcceptsSeparatorCharacters() const { return (textFlags_ & kAcceptsSeparators) != 0; }
    void SetAcceptsSeparatorCharacters(bool accepts) { SetTextFlag(kAcceptsSeparators, accepts); }

    // In bytes; negative is unlimited. Typing stops there; a text set
    // by SetText is kept whole.
    int GetMaxLength() const { return maxLength_; }
    void SetMaxLength(int length) { maxLength_ = length; }

    // The text colour while the mouse is over the field / otherwise
    // (kNoColor: the font's own colour, faded with the opacity).
    void SetColorAccept(uint32_t argb) { colorAccept_ = argb; }
    void SetColorDef(uint32_t argb) { colorDefault_ = argb; }
    uint32_t GetColorAccept() const { return colorAccept_; }
    uint32_t GetColorDef() const { return colorDefault_; }
    void SetFontTracking(float tracking) { tracking_ = tracking; }
    void SetFontSpacing(float spacing) { spacing_ = spacing; }

    // The height of the text word-wrapped to the control rectangle's width
    // (times the element's horizontal scale) in the field's font and size.
    float GetRealStringHeight();

    // Posts a "TextChanged" notification from the field.
    static void PostTextChanged(NotificationCenter* center, TextField* field);

    // Does the typed character pass the filter? Characters are code points.
    static bool IsAcceptedCharacter(int32_t character, bool acceptsSeparators);

private:
    void SetTextFlag(uint32_t bit, bool on) { textFlags_ = on ? (textFlags_ | bit) : (textFlags_ & ~bit); }
    void Type(int32_t character);

    uint32_t colorAccept_ = kNoColor;
    uint32_t colorDefault_ = kNoColor;
    uint32_t textFlags_ = kAcceptsSeparators;
    ph::string text_;
    int32_t maxLength_ = -1;
    float tracking_ = 0.0f;
    float spacing_ = 1.0f;
};

} // namespace wf

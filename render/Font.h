#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"
#include "render/EngineReference.h"

#include <cstdint>
#include <vector>

namespace pr {

class Sprite;
class Texture;

// Text alignment: the horizontal part is align & 3, the vertical part
// (used only by PrintfBox) align & 12.
enum TextAlign {
    TEXT_LEFT = 0,
    TEXT_RIGHT = 1,
    TEXT_CENTER = 2,
    TEXT_TOP = 0,
    TEXT_BOTTOM = 4,
    TEXT_MIDDLE = 8,
};

// A bitmap font read from an XML descriptor (.fnt): page textures and one
// sprite per glyph. Text is UTF-8, drawn as UTF-16 code units; a code unit
// the descriptor does not define draws and measures as the descriptor's
// first glyph.
//
// A font is shared by every user of its name (through the texture cache):
// users that change the scale, tracking or spacing put the old values back
// after drawing. Printf, PrintfBox and GetTextBlockHeight format into one
// process-wide text buffer that holds its text only until the next of these
// calls.
class Font : public ph::RefCounter {
public:
    // The size of the code-unit table: character ids 0 to 98999.
    static constexpr int32_t kCharacterTableSize = 99000;

    // Loads the descriptor at `path`, relative to the program folder. Never
    // fails: a descriptor that cannot be used gives a font that draws
    // nothing and measures 0.
    explicit Font(const char* path);
    ~Font() override;

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // UTF-8 text; (x, y) is the pen start of the first line, its top.
    void Render(float x, float y, int align, const char* text);
    // Text up to its terminating 0.
    void RenderWide(float x, float y, int align, const char16_t* text);
    void Printf(float x, float y, int align, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // Formats, word-wraps to w and places the block in the box by align.
    void PrintfBox(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    // The height of the text (taken literally) word-wrapped to `width` as
    // PrintfBox wraps it.
    float GetTextBlockHeight(float width, const char* text);

    // The width of the first line, or of the widest line when allLines.
    float GetStringWidthWide(const char16_t* text, bool allLines);
    // The width of the widest line of the UTF-8 text.
    float GetStringWidth(const char* text);

    // The colour of every glyph.
    void SetColor(uint32_t argb);
    uint32_t GetColor() const { return color_; }

    void SetScale(float scale) { scale_ = scale; }
    float GetScale() const { return scale_; }
    // Extra horizontal factor on glyph widths and advances.
    void SetProportion(float proportion) { proportion_ = proportion; }
    float GetProportion() const { return proportion_; }
    // Extra advance per glyph, in unscaled pixels.
    void SetTracking(float tracking) { tracking_ = tracking; }
    float GetTracking() const { return tracking_; }
    // Factor on the line height.
    void SetSpacing(float spacing) { spacing_ = spacing; }
    float GetSpacing() const { return spacing_; }
    // Stored only: glyphs are drawn unrotated.
    void SetRotation(float rotation) { rotation_ = rotation; }
    float GetRotation() const { return rotation_; }
    // Stored only.
    void SetZ(float z) { z_ = z; }
    float GetZ() const { return z_; }
    void SetBlendMode(int mode) { blendMode_ = mode; }
    int GetBlendMode() const { return blendMode_; }

    // Line height in texture pixels, unscaled.
    float GetLineHeight() const { return lineHeight_; }
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    Texture* GetPage(int page) const;
    int GetGlyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Glyph number i in descriptor order, or null.
    const Sprite* GetGlyph(int index) const;

private:
    struct GlyphMetrics {
        float xOffset = 0.0f;
        float yOffset = 0.0f;
        float xAdvance = 0.0f;
    };

    void Load(const char* path);
    // The glyph number of a code unit, or -1 when it has no sprite.
    int GlyphOf(char16_t unit) const;
    // Sum of (advance + tracking) of the line starting at `text`, unscaled;
    // `end` receives the line feed or terminating 0 that ends it.
    float MeasureLine(const char16_t* text, const char16_t** end) const;
    float LineStartX(float x, int horizontal, const char16_t* line);
    // Word-wraps the shared buffer to `width` by turning spaces into line
    // feeds; returns the block height.
    float WrapSharedText(float width);

    // Taken first and given back last, around everything the font holds.
    EngineReference engine_;
    std::vector<ph::Pointer<Texture>> pages_;
    std::vector<ph::Pointer<Sprite>> glyphs_;
    std::vector<GlyphMetrics> metrics_;
    // Code unit -> glyph number; empty for a font without glyphs.
    std::vector<int32_t> characterTable_;
    float lineHeight_ = 0.0f;
    float scale_ = 1.0f;
    float proportion_ = 1.0f;
    float rotation_ = 0.0f;
    float tracking_ = 0.0f;
    float spacing_ = 1.0f;
    uint32_t color_ = 0xFFFFFFFFu;
    float z_ = 0.5f;
    int blendMode_ = 2;
};

} // namespace pr

/*
 * Loads a bitmap font from an XML descriptor and draws text with it. Load builds the page
 * textures, one sprite and metrics entry per char element, and a table from UTF-16 units to glyph
 * indices, which GlyphOf reads. Printf and PrintfBox format into one text buffer shared by all
 * fonts. PrintfBox and GetTextBlockHeight wrap that buffer in place, turning spaces into newlines.
 * Render converts text into a second shared UTF-16 buffer for RenderWide, so each such call
 * overwrites both buffers.
 */
#include "render/Font.h"

#include "engine/Engine.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/RegularFile.h"
#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/Texture.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pr {

namespace {

// The text buffer shared by Printf, PrintfBox and GetTextBlockHeight. It
// grows to the longest text formatted so far and keeps that capacity, so
// drawing the same texts every frame allocates nothing.
ph::string& SharedText()
{
    static ph::string text = [] {
        ph::string initial;
        initial.reserve(1024);
        return initial;
    }();
    return text;
}

// UTF-16 form of the text being drawn or measured, reused the same way.
ph::wstring& WideScratch()
{
    static ph::wstring text;
    return text;
}

// printf-style formatting into `out`, as long as the result is: one pass
// into the storage the buffer already has, a second at the exact size when
// that was too small.
void FormatInto(ph::string& out, const char* format, va_list args)
{
    if (!format) {
        out.clear();
        return;
    }
    va_list again;
    va_copy(again, args);
    // Formatting straight into the full capacity, at least 1024 bytes, needs only one pass for
    // most texts; size + 1 counts the terminator slot the string keeps past its end.
    out.resize(out.capacity());
    const int length = std::vsnprintf(&out[0], out.size() + 1, format, args);
    if (length < 0) {
        out.clear();
    } else if (static_cast<size_t>(length) <= out.size()) {
        out.resize(static_cast<size_t>(length));
    } else {
        // Example: 1500 characters into a 1024-byte buffer returns 1500, so the buffer grows to
        // 1500 and is formatted again from the copied list, since the first list was used up.
        out.resize(static_cast<size_t>(length));
        std::vsnprintf(&out[0], out.size() + 1, format, again);
    }
    va_end(again);
}

// The integer part, kept as a float so that huge values stay defined.
float IntegerPart(float value)
{
    // trunc rounds toward zero: 22.5 gives 22 and -2.7 gives -2.
    return std::trunc(value);
}

ph::string ProgramFolder(Engine* engine)
{
    const char* folder = engine ? engine->System_GetStateString(ENGINE_APPPATH) : nullptr;
    return folder ? folder : "";
}

// "a/b\\c.fnt" -> "a/b\\": up to the last backslash, else the last slash.
ph::string DescriptorFolder(const ph::string& path)
{
    // A backslash anywhere wins over a later slash: a\b/c.fnt gives a\.
    size_t cut = path.rfind('\\');
    if (cut == ph::string::npos)
        cut = path.rfind('/');
    return cut == ph::string::npos ? ph::string() : path.substr(0, cut + 1);
}

} // namespace

Font::Font(const char* path)
{
    Load(path ? path : "");
}

Font::~Font() = default;

void Font::Load(const char* path)
{
    pugi::xml_document document;
    const ph::string fullPath = ph::ResolvePathIgnoringCase(ProgramFolder(engine_.Get()), path);
    // Read only from a regular file: a FIFO would block the program.
    std::string text;
    // The failure goes to both the engine's log and the program log. The font stays empty, and
    // every draw or width call then returns at once on the empty table.
    if (!ph::ReadRegularFile(fullPath, text) || !document.load_buffer(text.data(), text.size())) {
        if (engine_)
            engine_->System_Log("Font '%s' not found.", path);
        PH_LOG(ph::kLogError) << "Font '" << path << "' not found.";
        return;
    }

    const pugi::xml_node font = document.child("font");
    const pugi::xml_node common = font.child("common");
    const pugi::xml_node chars = font.child("chars");
    const int pageCount = common.attribute("pages").as_int();
    const int glyphCount = chars.attribute("count").as_int();
    // Glyphs past the last "char" element would have no sprite: the glyph
    // arrays end where the elements do, so a huge count allocates nothing.
    int charElements = 0;
    // A missing or zero count gives no usable glyphs; fewer elements than the count shrink it to
    // the number of elements.
    for (pugi::xml_node c = chars.child("char"); c && charElements < glyphCount;
         c = c.next_sibling("char"))
        ++charElements;
    // Without glyphs or pages every character would index past the tables.
    if (charElements <= 0 || pageCount <= 0) {
        PH_LOG(ph::kLogError) << "Font '" << path << "' has " << charElements
                              << " usable characters (count " << glyphCount << ") on "
                              << pageCount << " pages: it draws nothing.";
        return;
    }
    lineHeight_ = common.attribute("lineHeight").as_float();

    // Pages that no "page" element fills stay empty, like pages that fail to
    // load; sizing the array by the elements keeps a huge count harmless.
    const ph::string folder = DescriptorFolder(path);
    int pagesUsed = 0;
    for (pugi::xml_node page : font.child("pages").children("page")) {
        const int id = page.attribute("id").as_int();
        // Example: pages="3" with page ids 0 and 1 gives 2 pages, and a char on page 2 then gets a
        // null texture.
        if (id >= 0 && id < pageCount)
            pagesUsed = std::max(pagesUsed, id + 1);
    }
    pages_.resize(static_cast<size_t>(pagesUsed));
    Renderer* renderer = Renderer::Instance();
    for (pugi::xml_node page : font.child("pages").children("page")) {
        const int id = page.attribute("id").as_int();
        if (id < 0 || id >= pagesUsed)
            continue;
        const ph::string image = folder + page.attribute("file").as_string();
        // A duplicate id replaces the earlier page's texture.
        pages_[static_cast<size_t>(id)] =
            renderer ? renderer->CreateTextureFromFile(image, false, false) : nullptr;
    }

    glyphs_.reserve(static_cast<size_t>(charElements));
    metrics_.reserve(static_cast<size_t>(charElements));
    // Every entry starts at 0, so a unit that no char element names maps to the first glyph; with
    // a duplicate id the later glyph wins.
    characterTable_.assign(kCharacterTableSize, 0);
    for (pugi::xml_node c = chars.child("char"); c && int(glyphs_.size()) < charElements;
         c = c.next_sibling("char")) {
        const int id = c.attribute("id").as_int();
        if (id >= 0 && id < kCharacterTableSize)
            characterTable_[static_cast<size_t>(id)] = static_cast<int32_t>(glyphs_.size());
        GlyphMetrics metrics;
        metrics.xOffset = c.attribute("xoffset").as_float();
        metrics.yOffset = c.attribute("yoffset").as_float();
        metrics.xAdvance = c.attribute("xadvance").as_float();
        metrics_.push_back(metrics);
        const int page = c.attribute("page").as_int();
        Texture* texture = page >= 0 && page < pagesUsed ? pages_[size_t(page)].Get() : nullptr;
        Sprite* sprite = new Sprite(texture, float(c.attribute("x").as_int()),
                                    float(c.attribute("y").as_int()),
                                    float(c.attribute("width").as_int()),
                                    float(c.attribute("height").as_int()));
        glyphs_.emplace_back(sprite);
        // Drops the reference that new gave, which leaves glyphs_ holding the sprite.
        sprite->Release();
    }
}

Texture* Font::GetPage(int page) const
{
    return page >= 0 && page < GetPageCount() ? pages_[size_t(page)].Get() : nullptr;
}

const Sprite* Font::GetGlyph(int index) const
{
    return index >= 0 && index < GetGlyphCount() ? glyphs_[size_t(index)].Get() : nullptr;
}

int Font::GlyphOf(char16_t unit) const
{
    // A unit past the table has no glyph, and so does every unit when Load failed and left the
    // table empty.
    if (unit >= characterTable_.size())
        return -1;
    const int32_t glyph = characterTable_[unit];
    return glyph >= 0 && glyph < GetGlyphCount() ? glyph : -1;
}

void Font::SetColor(uint32_t argb)
{
    color_ = argb;
    for (const ph::Pointer<Sprite>& glyph : glyphs_)
        glyph->SetVertexColors(argb);
}

float Font::MeasureLine(const char16_t* text, const char16_t** end) const
{
    float sum = 0.0f;
    // Sums unscaled advances plus tracking and stops at the terminator or a newline, so end can
    // point there.
    for (; *text && *text != u'\n'; ++text) {
        const int glyph = GlyphOf(*text);
        if (glyph >= 0)
            sum += metrics_[size_t(glyph)].xAdvance + tracking_;
    }
    *end = text;
    return sum;
}

float Font::GetStringWidthWide(const char16_t* text, bool allLines)
{
    if (!text || characterTable_.empty())
        return 0.0f;
    const char16_t* end = nullptr;
    float widest = MeasureLine(text, &end);
    while (allLines && *end) {
        // Skips runs of newlines and carriage returns between lines. Example with advances of 10,
        // no tracking, and scale and proportion 1: "ab\ncde" gives 30.
        while (*end == u'\n' || *end == u'\r')
            ++end;
        widest = std::max(widest, MeasureLine(end, &end));
    }
    return widest * scale_ * proportion_;
}

float Font::GetStringWidth(const char* text)
{
    if (!text)
        return 0.0f;
    ph::wstring& wide = WideScratch();
    ph::ToWideString(text, std::strlen(text), wide);
    return GetStringWidthWide(wide.c_str(), true);
}

float Font::LineStartX(float x, int horizontal, const char16_t* line)
{
    switch (horizontal) {
    // Only this line is measured (allLines false), so each line of a block is aligned on its own.
    // Centring drops the fraction: a width of 45 starts 22 left of x.
    case TEXT_RIGHT: return x - GetStringWidthWide(line, false);
    case TEXT_CENTER: return x - IntegerPart(GetStringWidthWide(line, false) * 0.5f);
    default: return x;
    }
}

void Font::RenderWide(float x, float y, int align, const char16_t* text)
{
    if (!text || characterTable_.empty())
        return;
    // Only the horizontal bits matter here; PrintfBox applies the vertical ones before it calls.
    const int horizontal = align & 3;
    const float advanceScale = scale_ * proportion_;
    float penX = LineStartX(x, horizontal, text);
    float penY = y;
    for (const char16_t* c = text; *c; ++c) {
        if (*c == u'\n') {
            penY += IntegerPart(scale_ * lineHeight_ * spacing_);
            penX = LineStartX(x, horizontal, c + 1);
            continue;
        }
        const int glyph = GlyphOf(*c);
        if (glyph < 0)
            continue;
        const GlyphMetrics& metrics = metrics_[size_t(glyph)];
        // Horizontal offsets use scale_ times proportion_, vertical ones scale_ alone. The pen
        // moves xOffset before the draw and xAdvance minus xOffset plus tracking after, (xAdvance
        // + tracking) in all, which matches MeasureLine so right and centre alignment line up.
        penX += metrics.xOffset * advanceScale;
        glyphs_[size_t(glyph)]->RenderTransformed(penX, penY + metrics.yOffset * scale_, 0.0f,
                                                  advanceScale, scale_);
        penX += (metrics.xAdvance - metrics.xOffset + tracking_) * advanceScale;
    }
}

void Font::Render(float x, float y, int align, const char* text)
{
    if (!text || characterTable_.empty())
        return;
    ph::wstring& wide = WideScratch();
    ph::ToWideString(text, std::strlen(text), wide);
    RenderWide(x, y, align, wide.c_str());
}

void Font::Printf(float x, float y, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatInto(SharedText(), format, args);
    va_end(args);
    Render(x, y, align, SharedText().c_str());
}

float Font::WrapSharedText(float width)
{
    ph::string& text = SharedText();
    const size_t npos = ph::string::npos;
    const size_t size = text.size();
    ph::wstring& wide = WideScratch();
    size_t lineStart = 0;
    size_t wordStart = 0;
    size_t lastSpace = npos;
    int lines = 0;
    for (;;) {
        size_t wordEnd = wordStart;
        while (wordEnd < size && text[wordEnd] != ' ' && text[wordEnd] != '\n')
            ++wordEnd;
        // Widths from the line start: the line so far with this word on it.
        ph::ToWideString(text.data() + lineStart, wordEnd - lineStart, wide);
        bool broke = false;
        if (GetStringWidthWide(wide.c_str(), true) > width) {
            // The word starts its line, or no space comes before it on the line, so there is no
            // earlier place to break.
            if (wordStart == lineStart || lastSpace == npos) {
                // A word too wide on its own keeps its line; the break goes
                // after it.
                if (wordEnd < size && text[wordEnd] == ' ') {
                    text[wordEnd] = '\n';
                    lineStart = wordEnd + 1;
                    ++lines;
                    // Marks the newline just written as counted already, so the check below does
                    // not count it a second time as a line end from the text.
                    broke = true;
                }
            } else {
                // Example at width 100 with "aa bb cc" where only the first two words fit: the
                // space before cc becomes a newline, and cc starts the next line.
                text[lastSpace] = '\n';
                lineStart = lastSpace + 1;
                ++lines;
            }
        }
        if (wordEnd >= size)
            break;
        // A newline already in the text ends the line, and the next word starts the new line with
        // no earlier space to break at.
        if (text[wordEnd] == '\n' && !broke) {
            ++lines;
            lineStart = wordStart = wordEnd + 1;
            lastSpace = npos;
            continue;
        }
        lastSpace = wordEnd;
        wordStart = wordEnd + 1;
    }
    // lines counts line ends, so empty text still gives one line's height; unlike in RenderWide,
    // the line height here is not truncated.
    return float(lines + 1) * lineHeight_ * scale_ * spacing_;
}

void Font::PrintfBox(float x, float y, float w, float h, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatInto(SharedText(), format, args);
    va_end(args);
    const float blockHeight = WrapSharedText(w);

    float boxX = x;
    switch (align & 3) {
    case TEXT_RIGHT: boxX = x + w; break;
    // The horizontal anchor is the box's left edge, right edge or truncated centre; LineStartX
    // then offsets each line from it.
    case TEXT_CENTER: boxX = x + IntegerPart(w * 0.5f); break;
    default: break;
    }
    float boxY = y;
    switch (align & 12) {
    // Example: a 100-high box with a 40-high block puts the text at y + 60 for bottom and y + 30
    // for middle.
    case TEXT_BOTTOM: boxY = y + h - blockHeight; break;
    case TEXT_MIDDLE: boxY = y + IntegerPart((h - blockHeight) * 0.5f); break;
    default: break;
    }
    Render(boxX, boxY, align, SharedText().c_str());
}

float Font::GetTextBlockHeight(float width, const char* text)
{
    // Overwrites whatever Printf or PrintfBox left in the shared buffer, and the wrapped text
    // stays there afterwards.
    SharedText().assign(text ? text : "");
    return WrapSharedText(width);
}

} // namespace pr

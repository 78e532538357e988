// Bitmap fonts: loading descriptors (including broken ones), measuring,
// glyph placement with alignment, scale, tracking and line spacing, word
// wrap and block heights. Placement is read from each glyph sprite's last
// render quad; the pixels on screen are checked in FontPixelTest.
#include "render/Font.h"

#include "render/Sprite.h"
#include "render/Texture.h"
#include "tests/foundation/FileTestSupport.h"
#include "tests/render/ScopedProgramFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Glyph {
    int id, x, y, width, height;
    float xOffset, yOffset, xAdvance;
    int page;
};

// Glyph numbers follow this order; the space comes first and stands in for
// every character the font lacks.
enum { kSpace, kA, kB, kC, kD, kE, kW };
const std::vector<Glyph> kGlyphs = {
    {' ', 0, 0, 0, 0, 0, 0, 4, 0},    {'a', 0, 0, 8, 12, 1, 2, 10, 0},
    {'b', 10, 0, 10, 14, 0, 1, 12, 0}, {'c', 20, 0, 7, 10, 0, 4, 8, 0},
    {'d', 30, 0, 8, 14, 0, 0, 9, 0},   {'e', 40, 0, 6, 10, 0, 4, 7, 0},
    {'W', 50, 0, 28, 12, 1, 2, 30, 0},
};
// Widths at scale 1: "ab" 22, "cd" 17, "cde" 24, "W" 30, space 4.

std::string CharElements(const std::vector<Glyph>& glyphs)
{
    std::string text;
    for (const Glyph& g : glyphs)
        text += "    <char id=\"" + std::to_string(g.id) + "\" x=\"" + std::to_string(g.x) +
                "\" y=\"" + std::to_string(g.y) + "\" width=\"" + std::to_string(g.width) +
                "\" height=\"" + std::to_string(g.height) + "\" xoffset=\"" +
                std::to_string(g.xOffset) + "\" yoffset=\"" + std::to_string(g.yOffset) +
                "\" xadvance=\"" + std::to_string(g.xAdvance) + "\" page=\"" +
                std::to_string(g.page) + "\"/>\n";
    return text;
}

std::string Descriptor(const std::string& common = R"(lineHeight="20" pages="1")",
                       const std::string& pages = R"(<page id="0" file="page.png"/>)",
                       const std::string& chars = R"(count="7")",
                       const std::vector<Glyph>& glyphs = kGlyphs)
{
    return "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"Test\"/>\n  <common " + common +
           "/>\n  <pages>" + pages + "</pages>\n  <chars " + chars + ">\n" +
           CharElements(glyphs) + "  </chars>\n</font>\n";
}

class FontTest : public testing::Test {
protected:
    // A font read from the descriptor text, as "fonts/<name>.fnt" under the
    // program folder.
    std::unique_ptr<pr::Font> Load(const std::string& descriptor, const std::string& name = "test")
    {
        folder.AddFile("fonts/" + name + ".fnt", descriptor);
        return std::make_unique<pr::Font>(("fonts/" + name + ".fnt").c_str());
    }

    static const Engine_Quad& Quad(const pr::Font& font, int glyph)
    {
        return font.GetGlyph(glyph)->GetRenderQuad();
    }

    static float Width(pr::Font& font, const char* utf8, bool allLines)
    {
        return font.GetStringWidthWide(ph::ToWideString(utf8).c_str(), allLines);
    }

    testfiles::TempFolder folder;
    test::ScopedProgramFolder programFolder{folder.path()};
};

TEST_F(FontTest, ReadsEveryGlyphInDescriptorOrder)
{
    auto font = Load(Descriptor());
    ASSERT_EQ(font->GetGlyphCount(), 7);
    EXPECT_EQ(font->GetLineHeight(), 20.0f);
    EXPECT_EQ(font->GetPageCount(), 1);
    // No renderer here: the page stays empty and glyphs are untextured
    // quads of their own rectangle.
    EXPECT_EQ(font->GetPage(0), nullptr);
    const pr::Sprite* b = font->GetGlyph(kB);
    const ph::Rect_t<float> rect = b->GetTextureRect();
    EXPECT_EQ(rect.x, 10);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 10);
    EXPECT_EQ(rect.height, 14);
    EXPECT_EQ(b->GetHotX(), 0.0f);
    EXPECT_EQ(b->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(b->GetBlendMode(), 2);
    EXPECT_EQ(font->GetGlyph(7), nullptr);
    EXPECT_EQ(font->GetGlyph(-1), nullptr);
}

TEST_F(FontTest, MeasuresLinesWithFallbackTrackingAndScale)
{
    auto font = Load(Descriptor());
    struct Case {
        const char* text;
        bool allLines;
        float tracking, scale, proportion;
        float width;
    } cases[] = {
        {"ab", true, 0, 1, 1, 22},
        {"ab\ncde", false, 0, 1, 1, 22},
        {"ab\ncde", true, 0, 1, 1, 24},
        {"cde\nab", false, 0, 1, 1, 24},
        {"", true, 0, 1, 1, 0},
        // Characters the font lacks measure as its first glyph, the space.
        {"zq", true, 0, 1, 1, 8},
        {"\xC3\xA9", true, 0, 1, 1, 4},         // one UTF-16 unit
        {"\xF0\x9F\x98\x80", true, 0, 1, 1, 8}, // a surrogate pair: two units
        // A carriage return inside a line counts as a glyph; runs of line
        // ends between lines are skipped.
        {"a\r\n\r\nb", true, 0, 1, 1, 14},
        {"ab\n\n\nW", true, 0, 1, 1, 30},
        // Tracking 2 at scale 1.5 adds 3 pixels per glyph.
        {"ab", true, 2, 1.5f, 1, 39},
        {"ab", true, 0, 1, 2, 44},
        {"ab", true, 1, 2, 0.5f, 24},
    };
    for (const Case& c : cases) {
        font->SetTracking(c.tracking);
        font->SetScale(c.scale);
        font->SetProportion(c.proportion);
        EXPECT_FLOAT_EQ(Width(*font, c.text, c.allLines), c.width) << '"' << c.text << '"';
        if (c.allLines) {
            EXPECT_FLOAT_EQ(font->GetStringWidth(c.text), c.width) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(font->GetStringWidth(nullptr), 0.0f);
    EXPECT_EQ(font->GetStringWidthWide(nullptr, true), 0.0f);
}

TEST_F(FontTest, PlacesGlyphsByAlignmentScaleAndTracking)
{
    auto font = Load(Descriptor());
    struct Case {
        const char* what;
        const char* text;
        float x, y;
        int align;
        float scale, tracking;
        int glyph;
        float left, top, right, bottom; // the glyph's quad
    } cases[] = {
        {"left, first glyph", "ab", 100, 50, pr::TEXT_LEFT, 1, 0, kA, 101, 52, 109, 64},
        {"left, second glyph", "ab", 100, 50, pr::TEXT_LEFT, 1, 0, kB, 110, 51, 120, 65},
        {"scaled", "ab", 0, 0, pr::TEXT_LEFT, 2, 0, kB, 20, 2, 40, 30},
        {"tracking", "ab", 0, 0, pr::TEXT_LEFT, 1, 3, kB, 13, 1, 23, 15},
        // Each line is centred on x by itself, the half width truncated.
        {"centred, line 1", "ab\ncd", 100, 0, pr::TEXT_CENTER, 1, 0, kA, 90, 2, 98, 14},
        {"centred, line 2", "ab\ncd", 100, 0, pr::TEXT_CENTER, 1, 0, kC, 92, 24, 99, 34},
        {"right, line 1", "ab\ncd", 100, 0, pr::TEXT_RIGHT, 1, 0, kA, 79, 2, 87, 14},
        {"right, line 2", "ab\ncd", 100, 0, pr::TEXT_RIGHT, 1, 0, kD, 91, 20, 99, 34},
        // A carriage return is no line end: it draws as the fallback glyph.
        {"carriage return", "a\rb", 0, 0, pr::TEXT_LEFT, 1, 0, kB, 14, 1, 24, 15},
        {"unknown character", "zb", 0, 0, pr::TEXT_LEFT, 1, 0, kB, 4, 1, 14, 15},
    };
    for (const Case& c : cases) {
        font->SetScale(c.scale);
        font->SetTracking(c.tracking);
        font->Render(c.x, c.y, c.align, c.text);
        const Engine_Quad& quad = Quad(*font, c.glyph);
        EXPECT_FLOAT_EQ(quad.v[0].x, c.left) << c.what;
        EXPECT_FLOAT_EQ(quad.v[0].y, c.top) << c.what;
        EXPECT_FLOAT_EQ(quad.v[2].x, c.right) << c.what;
        EXPECT_FLOAT_EQ(quad.v[2].y, c.bottom) << c.what;
    }
}

TEST_F(FontTest, LineStepIsTheTruncatedScaledLineHeight)
{
    struct Case {
        const char* lineHeight;
        float scale, spacing;
        float step;
    } cases[] = {
        {"20", 0.5f, 1.5f, 15},
        {"25", 1, 0.5f, 12}, // 12.5 truncated
        {"18", 1, 1, 18},
        {"19", 1.5f, 1, 28}, // 28.5 truncated
    };
    for (const Case& c : cases) {
        auto font = Load(Descriptor(std::string("lineHeight=\"") + c.lineHeight + "\" pages=\"1\""));
        font->SetScale(c.scale);
        font->SetSpacing(c.spacing);
        font->Render(0, 100, pr::TEXT_LEFT, "d\nd\nd");
        // 'd' has y offset 0: its last quad is the third line's top.
        EXPECT_FLOAT_EQ(Quad(*font, kD).v[0].y, 100 + 2 * c.step) << c.lineHeight;
    }
}

TEST_F(FontTest, SetColorColoursEveryGlyph)
{
    auto font = Load(Descriptor());
    font->SetColor(0x80FF2040u);
    EXPECT_EQ(font->GetColor(), 0x80FF2040u);
    for (int glyph = 0; glyph < font->GetGlyphCount(); ++glyph)
        for (const Engine_Vertex& vertex : Quad(*font, glyph).v)
            EXPECT_EQ(vertex.col, 0x80FF2040u) << glyph;
}

TEST_F(FontTest, BlockHeightsOfWrappedText)
{
    auto font = Load(Descriptor());
    struct Case {
        const char* text;
        float width, scale, spacing;
        float height;
    } cases[] = {
        {"ab", 100, 1, 1, 20},
        {"", 10, 1, 1, 20},
        {"ab cd", 30, 1, 1, 40}, // 43 wide: each word fits alone
        {"ab cd", 43, 1, 1, 20}, // exactly as wide as the box
        {"WWW", 10, 1, 1, 20},   // one word wider than the box stays one line
        {"WWW ab", 10, 1, 1, 40},
        {"ab WWW", 10, 1, 1, 40},
        {"ab\ncd", 100, 1, 1, 40},
        {"ab cd\nab", 30, 1, 1, 60}, // a line feed right after a wrapped word
        {"ab\n\nab", 100, 1, 1, 60},
        {"ab cd ab cd", 50, 1, 1, 40},
        {"ab cd ab cd", 30, 1, 1, 80},
        // Taken literally: percent signs are ordinary (fallback) characters.
        {"100% %s %n %d", 1000, 1, 1, 20},
        {"ab cd", 30, 0.5f, 1.5f, 15}, // half as wide: one line of 20 x 0.5 x 1.5
        {"ab cd", 30, 2, 1, 80},
    };
    for (const Case& c : cases) {
        font->SetScale(c.scale);
        font->SetSpacing(c.spacing);
        EXPECT_FLOAT_EQ(font->GetTextBlockHeight(c.width, c.text), c.height)
            << '"' << c.text << "\" in " << c.width;
    }
    font->SetScale(1);
    font->SetSpacing(1);
    EXPECT_FLOAT_EQ(font->GetTextBlockHeight(100, nullptr), 20);

    // Far beyond a kilobyte, nothing is cut: 600 words of 22 pixels, two to
    // a 50-pixel line.
    std::string words;
    for (int i = 0; i < 600; ++i)
        words += i ? " ab" : "ab";
    EXPECT_FLOAT_EQ(font->GetTextBlockHeight(50, words.c_str()), 300 * 20);
}

TEST_F(FontTest, PrintfBoxPlacesTheWrappedBlock)
{
    auto font = Load(Descriptor());
    struct Case {
        const char* what;
        float w, h;
        int align;
        int glyph;
        float left, top;
    } cases[] = {
        // "ab cd" in a box 30 wide: two lines, block height 40.
        {"top left, line 1", 30, 100, pr::TEXT_LEFT | pr::TEXT_TOP, kA, 11, 102},
        {"top left, line 2", 30, 100, pr::TEXT_LEFT | pr::TEXT_TOP, kC, 10, 124},
        {"middle", 30, 100, pr::TEXT_LEFT | pr::TEXT_MIDDLE, kA, 11, 132},
        {"middle, odd", 30, 101, pr::TEXT_LEFT | pr::TEXT_MIDDLE, kC, 10, 154},
        {"bottom", 30, 100, pr::TEXT_LEFT | pr::TEXT_BOTTOM, kC, 10, 184},
        {"centred, line 1", 30, 100, pr::TEXT_CENTER, kA, 15, 102},
        {"centred, line 2", 30, 100, pr::TEXT_CENTER, kC, 17, 124},
        {"right, line 1", 30, 100, pr::TEXT_RIGHT, kA, 19, 102},
        {"right, line 2", 30, 100, pr::TEXT_RIGHT, kC, 23, 124},
        // Wide enough for one line.
        {"one line, middle", 100, 100, pr::TEXT_MIDDLE, kC, 36, 144},
    };
    for (const Case& c : cases) {
        font->PrintfBox(10, 100, c.w, c.h, c.align, "%s %s", "ab", "cd");
        const Engine_Quad& quad = Quad(*font, c.glyph);
        EXPECT_FLOAT_EQ(quad.v[0].x, c.left) << c.what;
        EXPECT_FLOAT_EQ(quad.v[0].y, c.top) << c.what;
    }

    // A single word wider than the box: one line, placed as one line.
    font->PrintfBox(0, 0, 10, 100, pr::TEXT_MIDDLE, "WWW");
    EXPECT_FLOAT_EQ(Quad(*font, kW).v[0].x, 61);
    EXPECT_FLOAT_EQ(Quad(*font, kW).v[0].y, 42);
}

TEST_F(FontTest, PrintfFormatsWithoutCuttingLongText)
{
    auto font = Load(Descriptor());
    font->Printf(5, 7, pr::TEXT_LEFT, "%c%c", 'a', 'b');
    EXPECT_FLOAT_EQ(Quad(*font, kB).v[0].x, 15);
    EXPECT_FLOAT_EQ(Quad(*font, kB).v[0].y, 8);

    // 3000 glyphs of 10 pixels, then the one looked at: formatting grows the
    // shared buffer instead of writing past it or cutting the text.
    const std::string many(3000, 'a');
    font->Printf(0, 0, pr::TEXT_LEFT, "%s%s", many.c_str(), "b");
    EXPECT_FLOAT_EQ(Quad(*font, kB).v[0].x, 30000);
    font->PrintfBox(0, 0, 100000, 10, pr::TEXT_LEFT, "%s%s", many.c_str(), "b");
    EXPECT_FLOAT_EQ(Quad(*font, kB).v[0].x, 30000);
    // And short again after long.
    font->Printf(0, 0, pr::TEXT_LEFT, "b");
    EXPECT_FLOAT_EQ(Quad(*font, kB).v[0].x, 0);
}

// Descriptors a font cannot be built from: nothing is read out of bounds,
// the font draws nothing and measures 0, and an error line names the file.
TEST_F(FontTest, BrokenDescriptorsGiveAnEmptyFont)
{
    struct Case {
        const char* what;
        std::string descriptor; // empty: no file at all
    } cases[] = {
        {"missing file", ""},
        {"not XML", "this is <not a font"},
        {"no font element", "<?xml version=\"1.0\"?><typeface/>"},
        {"no chars count", Descriptor(R"(lineHeight="20" pages="1")",
                                      R"(<page id="0" file="page.png"/>)", "")},
        {"zero chars", Descriptor(R"(lineHeight="20" pages="1")",
                                  R"(<page id="0" file="page.png"/>)", R"(count="0")")},
        {"negative chars", Descriptor(R"(lineHeight="20" pages="1")",
                                      R"(<page id="0" file="page.png"/>)", R"(count="-7")")},
        {"no page count", Descriptor(R"(lineHeight="20")")},
        {"zero pages", Descriptor(R"(lineHeight="20" pages="0")")},
        {"negative pages", Descriptor(R"(lineHeight="20" pages="-2")")},
        {"no char elements", Descriptor(R"(lineHeight="20" pages="1")",
                                        R"(<page id="0" file="page.png"/>)", R"(count="3")",
                                        {})},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = "broken" + std::to_string(index++);
        if (!c.descriptor.empty())
            folder.AddFile("fonts/" + name + ".fnt", c.descriptor);
        testfiles::LogCapture log;
        pr::Font font(("fonts/" + name + ".fnt").c_str());
        EXPECT_EQ(font.GetGlyphCount(), 0) << c.what;
        EXPECT_EQ(font.GetStringWidth("ab cd"), 0.0f) << c.what;
        EXPECT_EQ(font.GetStringWidthWide(u"ab", false), 0.0f) << c.what;
        EXPECT_EQ(font.GetTextBlockHeight(10, "ab cd\nab"), 0.0f) << c.what;
        font.Render(0, 0, pr::TEXT_CENTER, "ab\ncd");
        font.RenderWide(0, 0, pr::TEXT_RIGHT, u"ab");
        font.Printf(0, 0, pr::TEXT_LEFT, "%s", "ab");
        font.PrintfBox(0, 0, 10, 10, pr::TEXT_MIDDLE, "%s", "ab cd");
        font.SetColor(0xFF000000u);
        ASSERT_FALSE(log.lines().empty()) << c.what;
        EXPECT_NE(log.lines()[0].find("fonts/" + name + ".fnt"), std::string::npos)
            << c.what << ": " << log.lines()[0];
        if (c.descriptor.empty() || c.descriptor[0] != '<') {
            EXPECT_EQ(log.lines()[0], "Font 'fonts/" + name + ".fnt' not found.");
        }
    }
}

// Values outside their range are skipped one by one; the rest of the font
// works and nothing is read or allocated past what the descriptor holds.
TEST_F(FontTest, OutOfRangeValuesAreSkipped)
{
    std::vector<Glyph> strayIds = kGlyphs;
    strayIds[kB].id = 99000;
    strayIds[kC].id = -1;
    strayIds[kD].id = 70000;
    std::vector<Glyph> strayPage = kGlyphs;
    strayPage[kB].page = 7;
    struct Case {
        const char* what;
        std::string descriptor;
        int glyphs;
        int pages;
        float widthOfAbcd;
    } cases[] = {
        {"as given", Descriptor(), 7, 1, 39},
        {"huge char count", Descriptor(R"(lineHeight="20" pages="1")",
                                       R"(<page id="0" file="page.png"/>)",
                                       R"(count="2000000000")"),
         7, 1, 39},
        {"huge page count", Descriptor(R"(lineHeight="20" pages="2000000000")"), 7, 1, 39},
        // Only the first "count" glyphs: b, c and d fall back to the space.
        {"count below the elements", Descriptor(R"(lineHeight="20" pages="1")",
                                                R"(<page id="0" file="page.png"/>)",
                                                R"(count="2")"),
         2, 1, 22},
        {"ids outside the table", Descriptor(R"(lineHeight="20" pages="1")",
                                             R"(<page id="0" file="page.png"/>)",
                                             R"(count="7")", strayIds),
         7, 1, 22},
        // The glyph still measures; it draws without a texture.
        {"glyph page out of range", Descriptor(R"(lineHeight="20" pages="1")",
                                               R"(<page id="0" file="page.png"/>)",
                                               R"(count="7")", strayPage),
         7, 1, 39},
        {"page ids out of range", Descriptor(R"(lineHeight="20" pages="1")",
                                             R"(<page id="1" file="a.png"/><page id="-1" file="b.png"/>)"),
         7, 0, 39},
    };
    int index = 0;
    for (const Case& c : cases) {
        auto font = Load(c.descriptor, "range" + std::to_string(index++));
        EXPECT_EQ(font->GetGlyphCount(), c.glyphs) << c.what;
        EXPECT_EQ(font->GetPageCount(), c.pages) << c.what;
        EXPECT_FLOAT_EQ(font->GetStringWidth("abcd"), c.widthOfAbcd) << c.what;
        font->Render(0, 0, pr::TEXT_CENTER, "abcd\nW");
    }
}

TEST_F(FontTest, DescriptorPathsInAnyCaseAndWithBackslashes)
{
    folder.AddFile("Fonts/Mixed.fnt", Descriptor());
    pr::Font mixed("fonts/mixed.fnt");
    EXPECT_EQ(mixed.GetGlyphCount(), 7);
    pr::Font backslashes("Fonts\\Mixed.fnt");
    EXPECT_EQ(backslashes.GetGlyphCount(), 7);
}

TEST(SystemFont, LoadsFromTheDemoData)
{
    test::ScopedProgramFolder programFolder(std::string(VELLMOOR_SOURCE_DIR) + "/");
    pr::Font font("data/fonts/SystemFont.fnt");
    EXPECT_EQ(font.GetGlyphCount(), 218);
    EXPECT_EQ(font.GetLineHeight(), 18.0f);
    EXPECT_EQ(font.GetStringWidth(" "), 5.0f);
    // A character it lacks measures as its first glyph, the space.
    EXPECT_EQ(font.GetStringWidth("\xE4\xB8\x80"), 5.0f);
    EXPECT_GT(font.GetStringWidth("Vellmoor"), 40.0f);
}

} // namespace

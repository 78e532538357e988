// The demo data's system font drawn headless through the real device: the
// pixels of a known glyph match its texels on the page image, and what is
// drawn stays inside what is measured.
#include "render/Font.h"

#include "render/Texture.h"
#include "render/TextureCache.h"
#include "tests/render/HeadlessRenderer.h"
#include "tests/render/ScopedProgramFolder.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const std::string kSourceFolder = std::string(VELLMOOR_SOURCE_DIR) + "/";

// 'H' on the page, from data/fonts/SystemFont.fnt.
constexpr int kGlyphX = 210, kGlyphY = 62, kGlyphWidth = 10, kGlyphHeight = 12;
constexpr int kGlyphXOffset = 1, kGlyphYOffset = 2;

struct PageImage {
    PageImage()
    {
        const std::string path = kSourceFolder + "data/fonts/SystemFont.png";
        pixels.reset(stbi_load(path.c_str(), &width, &height, &channels, 4));
    }
    // Red, green, blue, alpha of a texel.
    const unsigned char* Texel(int x, int y) const { return pixels.get() + (size_t(y) * width + x) * 4; }

    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    int width = 0, height = 0, channels = 0;
};

// A texel of colour c and coverage a drawn in `tint` over black.
int Blended(int c, int a, int tint)
{
    return (c * tint / 255) * a / 255;
}

int Channel(uint32_t rgb, int shift)
{
    return int(rgb >> shift) & 0xFF;
}

class FontPixelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.Started()) << device.Error();
        ASSERT_NE(page.pixels, nullptr);
        cache = std::make_unique<pr::TextureCache>();
        font = cache->GetFont("SystemFont");
        ASSERT_EQ(font->GetPageCount(), 1);
        ASSERT_NE(font->GetPage(0), nullptr);
    }
    void TearDown() override { cache.reset(); }

    // Every pixel of the glyph's quad at (left, top), drawn at `scale`,
    // against the page's texels; returns how many were fully covered.
    int ExpectGlyph(int left, int top, int scale, uint32_t tint)
    {
        int solid = 0;
        int wrong = 0;
        for (int y = 0; y < kGlyphHeight * scale; ++y)
            for (int x = 0; x < kGlyphWidth * scale; ++x) {
                const unsigned char* texel = page.Texel(kGlyphX + x / scale, kGlyphY + y / scale);
                const uint32_t pixel = device.At(left + x, top + y);
                for (int shift : {16, 8, 0}) {
                    const int expected = Blended(texel[2 - shift / 8], texel[3], Channel(tint, shift));
                    if (std::abs(Channel(pixel, shift) - expected) > 2 && wrong++ < 5)
                        ADD_FAILURE() << "pixel (" << left + x << ", " << top + y << ") is "
                                      << std::hex << pixel << ", texel alpha " << std::dec
                                      << int(texel[3]);
                }
                solid += texel[3] == 255;
            }
        return solid;
    }

    // The box around every lit pixel of the last frame; false when none is.
    bool LitBox(int& left, int& top, int& right, int& bottom)
    {
        left = top = 1 << 20;
        right = bottom = -1;
        for (int y = 0; y < test::HeadlessRenderer::kHeight; ++y)
            for (int x = 0; x < test::HeadlessRenderer::kWidth; ++x)
                if (device.At(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        return right >= 0;
    }

    test::HeadlessRenderer device;
    test::ScopedProgramFolder programFolder{kSourceFolder};
    PageImage page;
    std::unique_ptr<pr::TextureCache> cache;
    pr::Font* font = nullptr;
};

TEST_F(FontPixelTest, AGlyphShowsItsTexelsAtItsOffset)
{
    ASSERT_TRUE(device.Frame([&] { font->Render(100, 50, pr::TEXT_LEFT, "H"); }));
    const int left = 100 + kGlyphXOffset, top = 50 + kGlyphYOffset;
    // The stems of an H are solid: plenty of fully lit pixels.
    EXPECT_GE(ExpectGlyph(left, top, 1, 0xFFFFFF), 20);
    int l, t, r, b;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_GE(l, left);
    EXPECT_GE(t, top);
    EXPECT_LE(r, left + kGlyphWidth);
    EXPECT_LE(b, top + kGlyphHeight);
}

TEST_F(FontPixelTest, ScaleAndColourReachThePixels)
{
    font->SetScale(2);
    font->SetColor(0xFF00FF00u);
    ASSERT_TRUE(device.Frame([&] { font->Render(40, 30, pr::TEXT_LEFT, "H"); }));
    font->SetScale(1);
    font->SetColor(0xFFFFFFFFu);
    EXPECT_GE(ExpectGlyph(40 + 2 * kGlyphXOffset, 30 + 2 * kGlyphYOffset, 2, 0x00FF00), 80);
}

TEST_F(FontPixelTest, DrawnTextStaysInsideItsMeasuredBox)
{
    const char* text = "Vellmoor 1914";
    const int width = int(font->GetStringWidth(text));
    const int lineHeight = int(font->GetLineHeight());
    struct Case {
        int align;
        int x; // where the measured box starts, drawn at 160
    } cases[] = {
        {pr::TEXT_LEFT, 160},
        {pr::TEXT_CENTER, 160 - width / 2},
        {pr::TEXT_RIGHT, 160 - width},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(device.Frame([&] { font->Render(160, 100, c.align, text); }));
        int l, t, r, b;
        ASSERT_TRUE(LitBox(l, t, r, b)) << c.align;
        // Glyphs may overhang their advance by a pixel.
        EXPECT_NEAR(l, c.x, 1) << c.align;
        EXPECT_NEAR(r, c.x + width, 2) << c.align;
        EXPECT_GE(t, 100) << c.align;
        EXPECT_LE(b, 100 + lineHeight) << c.align;
    }
}

TEST_F(FontPixelTest, WrappedBlockFillsOneBandPerLine)
{
    const char* text = "first second third";
    const float boxWidth = font->GetStringWidth("second") + 2;
    const int lineHeight = int(font->GetLineHeight());
    ASSERT_EQ(font->GetTextBlockHeight(boxWidth, text), 3.0f * lineHeight);
    ASSERT_TRUE(device.Frame(
        [&] { font->PrintfBox(10, 20, boxWidth, 200, pr::TEXT_LEFT | pr::TEXT_TOP, "%s", text); }));
    for (int line = 0; line < 4; ++line) {
        bool lit = false;
        for (int y = 20 + line * lineHeight; y < 20 + (line + 1) * lineHeight; ++y)
            for (int x = 0; x < test::HeadlessRenderer::kWidth; ++x)
                lit = lit || device.At(x, y) != 0;
        EXPECT_EQ(lit, line < 3) << "line " << line;
    }
    int l, t, r, b;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_LE(r, 10 + int(boxWidth) + 1);
}

} // namespace

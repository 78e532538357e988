// Labels measured and drawn with the system font of a started game.

#include "tests/game/RunningGameSupport.h"

#include "game/widgets/SimpleLabel.h"
#include "render/Font.h"
#include "render/TextureCache.h"

namespace gametest {
namespace {

// Fixture for labels in a started game; the font checks read the shared "SystemFont" from the
// texture cache, so each test calls Start() before using it.
class SimpleLabelTest : public RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        // Gives the game a main script whose StartApplication does nothing.
        AddScript("main.lua", "function StartApplication(app) end");
    }

    ph::Pointer<SimpleLabel> Label(const std::string& text)
    {
        // The Pointer takes its own reference, so releasing the one from construction leaves the
        // Pointer as the label's only owner.
        ph::Pointer<SimpleLabel> label(new SimpleLabel("label"));
        label->Release();
        label->SetText(text);
        return label;
    }

    // Measures as the next frame would.
    void Measure(SimpleLabel& label) { label.UpdateTransform(++stamp); }

    // Pre-incremented by Measure, so every UpdateTransform call gets a new, growing stamp,
    // starting at 1.
    int stamp = 0;
};

TEST_F(SimpleLabelTest, TheBoundsAreTheMeasuredTextMovedByTheAlignment)
{
    RunIsolated([&] {
        Start();
        pr::Font* font = pr::TextureCache::Instance()->GetFont("SystemFont");
        ASSERT_GT(font->GetLineHeight(), 0.0f);
        font->SetScale(2.0f);
        const float width = font->GetStringWidth("Moor");
        font->SetScale(1.0f);

        struct Case {
            const char* horizontal;
            const char* vertical;
            float x, y; // bounds origin in text-box sizes
        };
        // Capitalised words are not recognised, so that case expects the bounds at the origin, as
        // left/top does.
        const Case cases[] = {
            {"left", "top", 0, 0},        {"center", "center", -0.5f, -0.5f},
            {"right", "bottom", -1, -1},  {"Center", "Bottom", 0, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.horizontal) + "/" + c.vertical);
            auto label = Label("Moor");
            label->SetFontScale(2.0f);
            label->SetTextAlignment(c.horizontal, c.vertical);
            Measure(*label);
            // Two line heights because the font scale is 2, not because of line count.
            const float height = font->GetLineHeight() * 2.0f;
            EXPECT_FLOAT_EQ(label->GetBounds().width, width);
            EXPECT_FLOAT_EQ(label->GetBounds().height, height);
            // For example, right/bottom gives x = -1 * width and y = -1 * height, so the box ends
            // at the label's origin.
            EXPECT_FLOAT_EQ(label->GetBounds().x, c.x * width);
            EXPECT_FLOAT_EQ(label->GetBounds().y, c.y * height);
        }
        EXPECT_FLOAT_EQ(font->GetScale(), 1.0f) << "the shared font is left as it was";

        // A line break makes two line heights, whatever the spacing.
        auto lines = Label("a\nb");
        lines->SetFontSpacing(3.0f);
        Measure(*lines);
        // "a\nb" at font scale 1 is two lines, so spacing 3 leaves the height at 2 line heights.
        EXPECT_FLOAT_EQ(lines->GetBounds().height, 2 * font->GetLineHeight());

        // An empty word leaves the alignment; settings wait for the next text.
        auto label = Label("x");
        label->SetTextAlignment("right", "top");
        // The empty horizontal word keeps "right"; only the vertical part is given.
        label->SetTextAlignment("", "center");
        EXPECT_EQ(label->GetAlignment(), SimpleLabel::kAlignRight);
        Measure(*label);
        const ph::Rect_t<float> before = label->GetBounds();
        label->SetFontScale(4.0f);
        Measure(*label);
        EXPECT_FLOAT_EQ(label->GetBounds().width, before.width);
        label->SetText("x");
        Measure(*label);
        EXPECT_FLOAT_EQ(label->GetBounds().width, before.width * 4);
    });
}

TEST_F(SimpleLabelTest, AtScaleTwoTheTextIsMeasuredLargerAndTheScreenRectDoublesThatAgain)
{
    RunIsolated([&] {
        Start();
        pr::Font* font = pr::TextureCache::Instance()->GetFont("SystemFont");
        const float width = font->GetStringWidth("Moor");
        ASSERT_GT(width, 0.0f);
        auto label = Label("x");
        // SetScale, unlike SetFontScale, applies to the text set after it: the bounds are 2 *
        // width and the screen rect 4 * width. For a width of 30, that is 60 and 120.
        label->SetScale(2.0f);
        label->SetText("Moor");
        Measure(*label);
        EXPECT_FLOAT_EQ(label->GetBounds().width, 2 * width);
        EXPECT_FLOAT_EQ(label->GetBounds().height, 2 * font->GetLineHeight());
        EXPECT_FLOAT_EQ(label->GetScreenRect().width, 4 * width);
        EXPECT_FLOAT_EQ(label->GetScreenRect().height, 4 * font->GetLineHeight());
        EXPECT_FLOAT_EQ(font->GetScale(), 1.0f);
    });
}

TEST_F(SimpleLabelTest, ColoursComposeWithoutMaskingAndSuspendedLabelsLetClicksThrough)
{
    RunIsolated([&] {
        Start();
        auto label = Label("Moor");
        label->SetTextColor(255, 255, 0, 0);
        EXPECT_EQ(label->GetTextColor(), 0xFFFF0000u);
        // Arguments are alpha, red, green, blue: blue 256 is 0x100, which adds 1 to green, so
        // green becomes 0x200.
        label->SetBgColor(0, 0, 1, 256);
        EXPECT_EQ(label->GetBgColor(), 0x00000200u) << "a component above 255 carries";
        EXPECT_EQ(label->GetText(), "Moor");

        Measure(*label);
        const ph::Rect_t<float> rect = label->GetScreenRect();
        // One pixel inside the top-left corner of the measured screen rect.
        const float x = rect.x + 1, y = rect.y + 1;
        EXPECT_TRUE(label->HitTest(x, y));
        // A suspended label fails the hit test, unlike the suspended panels in SimplePanelTest.
        label->SetSuspended(true);
        EXPECT_FALSE(label->HitTest(x, y));
    });
}

} // namespace
} // namespace gametest

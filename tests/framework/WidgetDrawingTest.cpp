// What the widgets draw through the real device, read back from the frame.
#include "DrawingTestSupport.h"
#include "SceneTestSupport.h"

#include "framework/widgets/Button.h"
#include "framework/widgets/ListView.h"
#include "framework/widgets/ProgressBar.h"
#include "framework/widgets/Slider.h"
#include "render/Animation.h"
#include "render/TextureLookup.h"

#include <map>

namespace {

using scenetest::Make;

constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGrey = 0x808080;

std::map<ph::string, ph::Pointer<pr::Texture>>& Textures()
{
    static std::map<ph::string, ph::Pointer<pr::Texture>> textures;
    return textures;
}

pr::Texture* LookUp(const ph::string& name, bool)
{
    const auto found = Textures().find(name);
    return found == Textures().end() ? nullptr : found->second.Get();
}

class WidgetDrawingTest : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        pr::SetTextureLookup(LookUp);
        Textures()["red"] = Solid(8, 8, 0xFFFF0000);
        Textures()["green"] = Solid(8, 8, 0xFF00FF00);
        Textures()["blue"] = Solid(8, 8, 0xFF0000FF);
    }
    void TearDown() override
    {
        pr::SetTextureLookup(nullptr);
        Textures().clear();
        DrawingFixture::TearDown();
    }

    ph::Pointer<pr::Texture> Solid(int w, int h, uint32_t color)
    {
        return MakeTexture(w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), color));
    }

    void Draw(wf::Object* object) { Frame([&] { object->Render(++stamp); }); }

    // The first and last x of a colour along a row, or -1.
    std::pair<int, int> Span(int y, uint32_t color) const
    {
        int first = -1, last = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (At(x, y) == color) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        return {first, last};
    }

    int stamp = 0;
};

TEST_F(WidgetDrawingTest, AButtonDrawsTheFrameOfItsStateCentredOnItsPosition)
{
    // Four bands of 64 x 64, top to bottom: normal, hovered, pressed, disabled.
    std::vector<uint32_t> texels(64 * 256);
    const uint32_t bands[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF808080};
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = bands[i / (64 * 64)];
    ph::Pointer<pr::Texture> texture = MakeTexture(64, 256, texels);
    auto button = Make<wf::Button>("b", "");
    button->SetTexture(Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 64.0f, 256.0f).Get());
    button->SetMode(wf::kButtonModeFourStates);
    button->SetXY(100, 100);
    button->update(0.0f);
    Draw(button.Get());
    EXPECT_EQ(Span(100, kBlue), std::make_pair(68, 131));
    EXPECT_EQ(At(100, 68), kBlue);
    EXPECT_EQ(At(100, 131), kBlue);
    EXPECT_EQ(At(100, 132), 0u);

    button->SetEnabled(false);
    button->update(0.0f);
    Draw(button.Get());
    EXPECT_EQ(At(100, 100), kGrey);

    // The effective opacity fades it; there is no lower limit.
    button->SetOpacity(0.5f);
    Draw(button.Get());
    EXPECT_TRUE(Near(At(100, 100), 0x404040)) << std::hex << At(100, 100);

    // Without a texture nothing is drawn and nothing is hit.
    auto bare = Make<wf::Button>("bare", "");
    bare->SetXY(100, 100);
    Draw(bare.Get());
    EXPECT_EQ(At(100, 100), 0u);
    EXPECT_FALSE(bare->HitTest(100, 100));
}

TEST_F(WidgetDrawingTest, AProgressBarFillsItsShareInsideTheMarginsUnderItsBackground)
{
    auto bar = Make<wf::ProgressBar>();
    bar->SetRect(100, 50, 200, 20);
    bar->SetHorizontalMargin(20);
    bar->SetVerticalMargin(10);
    bar->SetProgressTexture("red");
    bar->SetValue(0.5f);
    Draw(bar.Get());
    // From x + 10 to x + 100, y + 5 to y + 15.
    EXPECT_EQ(Span(60, kRed), std::make_pair(110, 199));
    EXPECT_EQ(At(150, 54), 0u);
    EXPECT_EQ(At(150, 55), kRed);
    EXPECT_EQ(At(150, 64), kRed);
    EXPECT_EQ(At(150, 65), 0u);

    // The background covers the whole rectangle, over the progress image.
    bar->SetBackgroundTexture("blue");
    Draw(bar.Get());
    EXPECT_EQ(Span(60, kBlue), std::make_pair(100, 299));
    EXPECT_EQ(Span(60, kRed).first, -1);
}

TEST_F(WidgetDrawingTest, ASliderDrawsItsBackgroundUnderTheBarAndItsKnobAtTheValue)
{
    auto slider = Make<wf::Slider>();
    slider->SetRect(100, 50, 200, 20);
    slider->SetKnobSize(20);
    slider->SetBackgroundTexture("blue");
    slider->SetProgressTexture("red");
    slider->SetKnobTexture("green"); // 8 x 8, hot spot at its centre
    slider->SetValue(0.5f);
    Draw(slider.Get());
    EXPECT_EQ(Span(52, kBlue), std::make_pair(200, 299));
    EXPECT_EQ(Span(52, kRed), std::make_pair(100, 199));
    // The knob's centre at x + 100, y + 10.
    EXPECT_EQ(Span(60, kGreen), std::make_pair(196, 203));
    EXPECT_EQ(At(199, 56), kGreen);
    EXPECT_EQ(At(199, 55), kRed);
}

TEST_F(WidgetDrawingTest, AListFillsTheSelectedRowUnlessASelectionImageIsSet)
{
    auto list = Make<wf::ListView>();
    list->SetRect(100, 100, 200, 0);
    list->SetLineHeight(20);
    list->SetSelectionColor(0xFF00FF00);
    for (const char* text : {"one", "two", "three"})
        list->AddItem(text, 0);
    list->SetSelectedPos(1);
    list->update(0.0f);
    Draw(list.Get());
    EXPECT_EQ(Span(130, kGreen), std::make_pair(100, 299));
    EXPECT_EQ(At(150, 119), 0u);
    EXPECT_EQ(At(150, 120), kGreen);
    EXPECT_EQ(At(150, 139), kGreen);
    EXPECT_EQ(At(150, 140), 0u);

    // The image replaces the fill and is drawn also with nothing selected:
    // row -1 ends at the list's top edge, and without a font the image sits
    // half a row above it.
    list->SetSelectionAnimation(Make<pr::Animation>("red", false).Get());
    list->RemoveAllItems();
    list->AddItem("one", 0);
    Draw(list.Get());
    EXPECT_EQ(Span(130, kGreen).first, -1);
    EXPECT_EQ(Span(90, kRed), std::make_pair(196, 203));
    EXPECT_EQ(At(200, 86), kRed);
    EXPECT_EQ(At(200, 94), 0u);
}

} // namespace

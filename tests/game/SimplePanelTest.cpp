// The game's panels: colours and sizes, the hit test, and drawing through
// the real device.

#include "tests/framework/DrawingTestSupport.h"
#include "tests/framework/SceneTestSupport.h"
#include "tests/game/GameScriptSupport.h"
#include "tests/render/MemoryTexture.h"

#include "foundation/AutoreleasePool.h"
#include "framework/CompositeObject.h"
#include "game/widgets/SimplePanel.h"
#include "render/Animation.h"
#include "render/TextureLookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenetest::Make;

// Set by each fixture's SetUp and cleared in TearDown; LookUp hands it out under the name "frame".
ph::Pointer<pr::Texture> g_texture;

// The flag is ignored; any name other than "frame" gives nullptr, which the "missing" panel relies
// on.
pr::Texture* LookUp(const ph::string& name, bool)
{
    return name == "frame" ? g_texture.Get() : nullptr;
}

// A 40 x 20 image whose left half is transparent.
class SimplePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto texture = Make<test::MemoryTexture>(40, 20, 64, 32);
        // Columns 0 to 19 get a zero top byte; this is the transparent half that makes the image
        // panel miss at x = 5.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                texture->Pixel(x, y) = 0x00FFFFFF;
        g_texture = texture;
        // Installed before any panel is created, so textured panels can find "frame".
        pr::SetTextureLookup(LookUp);
        root = Make<wf::CompositeObject>();
    }
    void TearDown() override
    {
        {
            ph::AutoreleasePool pool;
            root->RemoveAllChildren();
        }
        root = nullptr;
        pr::SetTextureLookup(nullptr);
        g_texture = nullptr;
    }

    // Adds the panel to root and updates its transform so its bounds are ready, then returns a
    // Pointer to it.
    ph::Pointer<SimplePanel> Keep(SimplePanel* panel)
    {
        root->Add(panel);
        panel->UpdateTransform(++stamp);
        return ph::Pointer<SimplePanel>(panel);
    }

    ph::Pointer<wf::CompositeObject> root;
    int stamp = 0;
};

TEST_F(SimplePanelTest, ColoursComposeInUnsignedArithmetic)
{
    ph::AutoreleasePool pool;
    // Alpha last here; 128 and more must not overflow a signed product.
    auto red = Keep(CreateSimplePanelSolid("red", 10, 20, 255, 0, 0, 128));
    EXPECT_EQ(red->GetBgColor(), 0x80FF0000u);
    EXPECT_EQ(red->GetBounds().width, 10.0f);
    EXPECT_EQ(red->GetBounds().height, 20.0f);
    EXPECT_EQ(red->GetPanelFlags(), SimplePanel::kSolid);

    // Alpha first here; a component above 255 carries into the next one.
    red->SetBgColor(255, 254, 255, 256);
    EXPECT_EQ(red->GetBgColor(), 0xFFFF0000u);
    // Alpha -1 shifted 24 bits and kept to 32 bits is 0xFF000000.
    red->SetBgColor(-1, 0, 0, 0);
    EXPECT_EQ(red->GetBgColor(), 0xFF000000u);
}

TEST_F(SimplePanelTest, ATexturedPanelKeepsAGivenSizeAndTakesTheImageSizeOtherwise)
{
    ph::AutoreleasePool pool;
    auto sized = Keep(CreateSimplePanelTextured("sized", 100, 50, "frame"));
    EXPECT_EQ(sized->GetBounds().width, 100.0f);
    EXPECT_EQ(sized->GetBounds().height, 50.0f);
    EXPECT_EQ(sized->GetPanelFlags(), SimplePanel::kSolid | SimplePanel::kTextured);
    EXPECT_EQ(sized->GetBgColor(), 0xFFFFFFFFu) << "the image is tinted white";
    ASSERT_NE(sized->GetBgTexture(), nullptr);

    // A zero size takes the image's 40 x 20; below, only the zero width is replaced, so the bounds
    // are 40 x 90.
    auto natural = Keep(CreateSimplePanelTextured("natural", 0, 0, "frame"));
    EXPECT_EQ(natural->GetBounds().width, 40.0f);
    EXPECT_EQ(natural->GetBounds().height, 20.0f);
    auto tall = Keep(CreateSimplePanelTextured("tall", 0, 90, "frame"));
    EXPECT_EQ(tall->GetBounds().width, 40.0f);
    EXPECT_EQ(tall->GetBounds().height, 90.0f);
}

TEST_F(SimplePanelTest, AnImageDecidesTheHitAndSuspensionDoesNot)
{
    ph::AutoreleasePool pool;
    auto plain = Keep(CreateSimplePanelSolid("plain", 40, 20, 0, 0, 0, 255));
    auto image = Keep(CreateSimplePanelTextured("image", 0, 0, "frame"));
    // Both panels are 40 wide, so x = 30 is inside and x = 41 is outside, whether suspended or
    // not.
    for (SimplePanel* panel : {plain.Get(), image.Get()}) {
        SCOPED_TRACE(panel->GetName());
        panel->SetSuspended(true);
        EXPECT_TRUE(panel->HitTest(30, 10));
        EXPECT_FALSE(panel->HitTest(41, 10));
    }
    EXPECT_TRUE(plain->HitTest(5, 10));
    EXPECT_FALSE(image->HitTest(5, 10)) << "a transparent pixel of the image";

    // A missing image: nothing to hit.
    auto missing = Keep(CreateSimplePanelTextured("missing", 40, 20, "nothing"));
    EXPECT_FALSE(missing->HitTest(30, 10));
}

TEST_F(SimplePanelTest, ScriptsMakeAndColourPanels)
{
    gametest::RegisterBindingsOnce();
    ph::AutoreleasePool pool;
    // Results are left in T_ globals and read back as text, so the colours are compared as decimal
    // strings.
    ASSERT_TRUE(test::RunLua(
        "local p = CreateSimplePanelSolid('p', 10, 20, 255, 0, 0, 128)\n"
        "T_color = p:GetBgColor()\n"
        "p:SetBgColor(255, 0, 255, 0)\n"
        "T_green = p:GetBgColor()\n"
        "local t = CreateSimplePanelTextured('t', 0, 0, 'frame')\n"
        "T_size = t:GetBounds().width .. 'x' .. t:GetBounds().height\n"
        "T_image = t:GetBgTexture():GetWidth()\n"
        "T_name = t:GetName()"));
    EXPECT_EQ(test::GlobalText("T_color"), std::to_string(0x80FF0000u));
    // SetBgColor(255, 0, 255, 0) sets alpha and green to 255, giving 0xFF00FF00.
    EXPECT_EQ(test::GlobalText("T_green"), std::to_string(0xFF00FF00u));
    EXPECT_EQ(test::GlobalText("T_size"), "40x20");
    EXPECT_EQ(test::GlobalText("T_image"), "40");
    EXPECT_EQ(test::GlobalText("T_name"), "t");
    // Clears the globals so later scripts in the same state do not see them.
    test::RunLua("T_color, T_green, T_size, T_image, T_name = nil");
}

class SimplePanelDrawingTest : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        // 8 x 8: top half green, bottom half blue.
        std::vector<uint32_t> texels(64);
        // The first 32 texels are rows 0 to 3 of the 8 x 8 image.
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = i < 32 ? 0xFF00FF00 : 0xFF0000FF;
        g_texture = MakeTexture(8, 8, texels);
        pr::SetTextureLookup(LookUp);
        root = Make<wf::CompositeObject>();
    }
    void TearDown() override
    {
        {
            ph::AutoreleasePool pool;
            root->RemoveAllChildren();
        }
        root = nullptr;
        pr::SetTextureLookup(nullptr);
        g_texture = nullptr;
        DrawingFixture::TearDown();
    }

    // The panel at (100, 50), drawn alone.
    void Draw(SimplePanel* panel)
    {
        root->Add(panel);
        panel->SetXY(100, 50);
        Frame([&] { panel->Render(++stamp); });
    }

    ph::Pointer<wf::CompositeObject> root;
    int stamp = 0;
};

TEST_F(SimplePanelDrawingTest, ASolidPanelFillsItsRectangleWithItsColour)
{
    ph::AutoreleasePool pool;
    Draw(CreateSimplePanelSolid("half red", 20, 10, 255, 0, 0, 128));
    // Half-transparent red over black gives about 0x80 red; (100, 50) and (119, 59) are the
    // corners of the 20 x 10 rectangle, and x = 120 and y = 60 are outside it.
    EXPECT_TRUE(Near(At(100, 50), 0x800000u)) << std::hex << At(100, 50);
    EXPECT_TRUE(Near(At(119, 59), 0x800000u));
    EXPECT_EQ(At(120, 55), 0u);
    EXPECT_EQ(At(110, 60), 0u);
}

TEST_F(SimplePanelDrawingTest, AnImageIsStretchedOverTheRectangleAndTinted)
{
    ph::AutoreleasePool pool;
    SimplePanel* panel = CreateSimplePanelTextured("image", 32, 32, "frame");
    Draw(panel);
    // 8 texels stretched over 32 pixels make 4 pixels per texel: y = 51 is in texel row 0 (green),
    // y = 81 is in row 7 (blue), and x = 132 is past the right edge.
    EXPECT_EQ(At(101, 51), 0x00FF00u);
    EXPECT_EQ(At(130, 81), 0x0000FFu);
    EXPECT_EQ(At(132, 60), 0u);

    // Tinted by the colour (white by default) times the opacity.
    panel->SetBgColor(255, 255, 0, 0);
    panel->SetOpacity(0.5f);
    Frame([&] { panel->Render(++stamp); });
    EXPECT_TRUE(Near(At(130, 81), 0x000000u));
    EXPECT_TRUE(Near(At(101, 51), 0x000000u));
    panel->SetBgColor(255, 255, 255, 255);
    Frame([&] { panel->Render(++stamp); });
    // A white tint at opacity 0.5 leaves green at about 0xFF * 0.5 = 0x7F.
    EXPECT_TRUE(Near(At(101, 51), 0x007F00u)) << std::hex << At(101, 51);
}

TEST_F(SimplePanelDrawingTest, BelowAHundredthOfOpacityNothingIsDrawn)
{
    ph::AutoreleasePool pool;
    SimplePanel* panel = CreateSimplePanelSolid("white", 20, 10, 255, 255, 255, 255);
    // 0.005 is below a hundredth, so nothing is drawn; at 0.02, white gives 255 * 0.02 ≈ 5 per
    // channel.
    panel->SetOpacity(0.005f);
    Draw(panel);
    EXPECT_EQ(At(105, 55), 0u);
    panel->SetOpacity(0.02f);
    Frame([&] { panel->Render(++stamp); });
    EXPECT_TRUE(Near(At(105, 55), 0x050505u)) << std::hex << At(105, 55);
}

} // namespace

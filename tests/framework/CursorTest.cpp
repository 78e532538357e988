// The game's own mouse cursor: drawn per display mode through the real
// device, and created from scripts by texture name.
#include "../foundation/ScriptTestUtil.h"
#include "../render/MemoryTexture.h"
#include "DrawingTestSupport.h"
#include "LuaSceneSupport.h"
#include "SceneTestSupport.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/ScriptBinding.h"
#include "framework/script/CursorBindings.h"
#include "framework/widgets/Cursor.h"
#include "platform/Cursor.h"
#include "render/Animation.h"
#include "render/TextureLookup.h"

#include <luabind/luabind.hpp>

#include <cmath>

namespace {

using scenetest::Make;

// Colours in the 0xRRGGBB form that At returns.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Every test draws the same 32 x 32 two-coloured cursor one frame at a time through the drawing
// fixture.
class CursorDrawingTest : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        // 32 x 32: left half red, right half blue; hot spot at the centre.
        std::vector<uint32_t> texels(32 * 32);
        // i % 32 is the column, so columns 0 to 15 are opaque red and 16 to 31 opaque blue.
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = (i % 32) < 16 ? 0xFFFF0000 : 0xFF0000FF;
        ph::Pointer<pr::Texture> texture = MakeTexture(32, 32, texels);
        auto animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 32.0f, 32.0f);
        cursor = Make<wf::Cursor>();
        cursor->SetAnimation(animation.Get());
    }
    void TearDown() override
    {
        // Released before the fixture's end, since everything made from a fixture texture must be
        // gone before the engine is released.
        cursor = nullptr;
        DrawingFixture::TearDown();
    }

    void DrawAt(int kind, float x, float y)
    {
        Frame([&] { wf::Cursor::Draw(kind, cursor.Get(), x, y); });
    }

    // True when only the black clear colour remains: every pixel's colour bits are zero, and alpha
    // is ignored.
    bool Blank() const
    {
        for (uint32_t pixel : pixels) {
            if (pixel & 0xFFFFFF)
                return false;
        }
        return true;
    }

    ph::Pointer<wf::Cursor> cursor;
};

// The 32-pixel picture centred on (200, 100) covers x 184 to 215 and y 84 to 115, red up to x 199;
// each check one pixel past an edge finds black.
TEST_F(CursorDrawingTest, ModeOneCentresThePictureOnTheMouse)
{
    DrawAt(1, 200, 100);
    EXPECT_EQ(At(184, 84), kRed);
    EXPECT_EQ(At(199, 115), kRed);
    EXPECT_EQ(At(200, 84), kBlue);
    EXPECT_EQ(At(215, 115), kBlue);
    EXPECT_EQ(At(183, 100), 0u);
    EXPECT_EQ(At(216, 100), 0u);
    EXPECT_EQ(At(200, 83), 0u);
    EXPECT_EQ(At(200, 116), 0u);
}

// The centre is the mouse moved by (20, 15); the height runs from 103.8 to 126.2, so y 102 and y
// 127 are black and (220, 105) lies in the blue right half.
TEST_F(CursorDrawingTest, ModeFourDrawsASmallerPictureBesideTheArrow)
{
    // 70 % of 32 is 22.4: centred at (220, 115), from 208.8 to 231.2.
    DrawAt(4, 200, 100);
    EXPECT_EQ(At(210, 115), kRed);
    EXPECT_EQ(At(229, 115), kBlue);
    EXPECT_EQ(At(220, 105), kBlue);
    EXPECT_EQ(At(207, 115), 0u);
    EXPECT_EQ(At(232, 115), 0u);
    EXPECT_EQ(At(220, 102), 0u);
    EXPECT_EQ(At(220, 127), 0u);
    EXPECT_EQ(At(200, 100), 0u); // nothing at the mouse itself

    // Clearing the flags removes kDrawBesideSystemArrow, the flag a new cursor starts with, and
    // mode 4 then draws nothing.
    cursor->SetFlags(0);
    DrawAt(4, 200, 100);
    EXPECT_TRUE(Blank());
}

TEST_F(CursorDrawingTest, OtherModesDrawNothing)
{
    for (int kind : {0, 2, 3, 5, -1}) {
        DrawAt(kind, 200, 100);
        EXPECT_TRUE(Blank()) << "mode " << kind;
    }
    // Called outside a frame with no cursor; the test only requires that it returns.
    wf::Cursor::Draw(1, nullptr, 200, 100); // no cursor: nothing, no crash
    auto bare = Make<wf::Cursor>();
    Frame([&] { wf::Cursor::Draw(1, bare.Get(), 200, 100); });
    EXPECT_TRUE(Blank());
}

TEST_F(CursorDrawingTest, TheAngleTurnsThePictureAboutItsHotSpot)
{
    // 1.5708 is close to a quarter turn in radians.
    cursor->SetAngle(1.5708f);
    EXPECT_FLOAT_EQ(cursor->GetAngle(), 1.5708f);
    DrawAt(1, 200, 100);
    // A quarter turn clockwise on the screen: the red left half now on top.
    EXPECT_EQ(At(190, 88), kRed);
    EXPECT_EQ(At(210, 98), kRed);
    EXPECT_EQ(At(190, 102), kBlue);
    EXPECT_EQ(At(210, 112), kBlue);
}

TEST(CursorTest, StartsWithTheArrowAndNoName)
{
    // The engine is created before the cursor and released only after the cursor's scope has
    // ended.
    Engine* engine = Engine_Create();
    {
        auto cursor = Make<wf::Cursor>();
        EXPECT_EQ(cursor->GetName(), "");
        EXPECT_EQ(cursor->GetAngle(), 0.0f);
        EXPECT_EQ(cursor->GetAnimation(), nullptr);
        EXPECT_EQ(cursor->GetSystemCursor(), platform::Cursor::Arrow());
        EXPECT_EQ(cursor->GetFlags(), static_cast<uint32_t>(wf::Cursor::kDrawBesideSystemArrow));
    }
    engine->Release();
}

// The texture the lookup gives for "hand"; its reference count shows whether any cursor still
// holds it.
ph::Pointer<test::MemoryTexture> g_texture;

pr::Texture* LookUp(const ph::string& name, bool)
{
    // Every other name finds no texture, and the second argument is ignored.
    return name == "hand" ? g_texture.Get() : nullptr;
}

class CursorBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static initialiser registers the bindings once for the whole test program, while the
        // result is asserted on every SetUp.
        static const bool registered = [] {
            // The scene classes come first in the program; other fixtures of
            // this test program share them.
            luascene::RegisterSceneBindings();
            return RegisterCursorBindings(test::State());
        }();
        ASSERT_TRUE(registered);
        // The scripts read a width of 48 from it and a hot spot x of 24, half that width.
        g_texture = Make<test::MemoryTexture>(48, 32, 64, 32);
        pr::SetTextureLookup(LookUp);
    }
    void TearDown() override
    {
        // The globals are dropped and a full collection run, so any cursor held from Lua is freed
        // before the reference count is checked; 1 means only g_texture holds the texture.
        test::RunLua("cursor = nil missing = nil");
        lua_gc(test::State(), LUA_GCCOLLECT, 0);
        pr::SetTextureLookup(nullptr);
        EXPECT_EQ(g_texture->GetRefCount(), 1) << "a cursor outlived the test";
        g_texture = nullptr;
    }
};

TEST_F(CursorBindingsTest, CreateCursorByTextureNameGivesANamedCursorForThePool)
{
    {
        // Cursors made from scripts are handed to this pool, and the pool's end releases them.
        ph::AutoreleasePool pool;
        ASSERT_TRUE(test::RunLua(
            "cursor = CreateCursorByTextureName('pointer', 'hand')\n"
            "name = cursor.name .. '/' .. cursor:GetName()\n"
            "cursor.angle = 0.5\n"
            "angle = cursor:GetAngle()\n"
            "cursor:SetAngle(1.25)\n"
            "angle2 = cursor.angle\n"
            "local animation = cursor:GetAnimation()\n"
            "width = animation:GetWidth() hotX = animation:GetHotX()\n"
            "playing = animation:IsPlaying()\n"
            "missing = CreateCursorByTextureName('pointer', 'nothing')\n"
            "missingWidth = missing:GetAnimation():GetWidth()\n"
            "empty1 = CreateCursorByTextureName('', 'hand') == nil\n"
            "empty2 = CreateCursorByTextureName('hand', '') == nil\n"));
        EXPECT_EQ(test::GlobalText("name"), "pointer/pointer");
        EXPECT_EQ(test::GlobalText("angle"), "0.5");
        EXPECT_EQ(test::GlobalText("angle2"), "1.25");
        EXPECT_EQ(test::GlobalText("width"), "48");
        EXPECT_EQ(test::GlobalText("hotX"), "24");
        EXPECT_EQ(test::GlobalText("playing"), "false"); // stopped after creation
        EXPECT_EQ(test::GlobalText("missingWidth"), "1"); // no texture: a 1 x 1 picture
        EXPECT_EQ(test::GlobalText("empty1"), "true");
        EXPECT_EQ(test::GlobalText("empty2"), "true");
        // The cursor holds the animation, the animation the texture.
        EXPECT_EQ(g_texture->GetRefCount(), 2);
    }
    // Nothing kept it: the pool's end destroyed the cursor and its animation.
    EXPECT_EQ(g_texture->GetRefCount(), 1);
    test::RunLua("cursor = nil missing = nil");
}

TEST_F(CursorBindingsTest, TheNameCannotBeWrittenFromScripts)
{
    ph::AutoreleasePool pool;
    test::LogCapture log;
    ASSERT_TRUE(test::RunLua("cursor = CreateCursorByTextureName('pointer', 'hand')"));
    // Assigning the name makes the chunk fail, and the name read afterwards is unchanged.
    EXPECT_FALSE(test::RunLua("cursor.name = 'other'"));
    ASSERT_TRUE(test::RunLua("after = cursor.name"));
    EXPECT_EQ(test::GlobalText("after"), "pointer");
    test::RunLua("cursor = nil");
}

} // namespace

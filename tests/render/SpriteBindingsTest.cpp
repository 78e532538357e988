/*
 * Checks the script bindings for animations in the shared Lua state that test::State() returns.
 * Each fixture test serves a 64x64 memory texture under the name "tex" through the texture lookup,
 * runs Lua snippets and reads globals back as text. The texture's reference count is the witness
 * for ownership: the fixture's pointer holds one and each live animation adds one. So the count
 * shows whether the script, an autorelease pool or nobody holds an animation. TearDown clears the
 * globals the tests use and forces a collection before checking that the count is back to one.
 */
#include "render/SpriteBindings.h"

#include "foundation/AutoreleasePool.h"
#include "foundation/ScriptBinding.h"
#include "render/Animation.h"
#include "render/TextureLookup.h"
#include "tests/foundation/ScriptTestUtil.h"
#include "tests/render/MemoryTexture.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

namespace {

using test::GlobalText;
using test::RunLua;

// Holds the fixture's own reference, so a count of 1 means no animation holds the texture;
// TearDown resets it after the check.
ph::Pointer<test::MemoryTexture> g_texture;

pr::Texture* LookUp(const ph::string& name, bool)
{
    // Only the name "tex" resolves; any other name yields no texture, which the missing-texture
    // case relies on.
    return name == "tex" ? g_texture.Get() : nullptr;
}

class SpriteBindings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static initializer registers only in the first SetUp, and later tests reuse those
        // classes in the same state; a failed first registration stays false and fails every later
        // SetUp too.
        static const bool registered = [] {
            // Stands in for the object bindings, which register the base
            // class first in the program.
            luabind::module(test::State())[
                luabind::class_<ph::RefCounter, ph::Pointer<ph::RefCounter>>("RefCounter")
            ];
            // Registration reports failure as false rather than throwing, as the order test below
            // shows when RefCounter is absent.
            return RegisterSpriteBindings(test::State());
        }();
        ASSERT_TRUE(registered);
        // AdoptReference takes over the new texture's initial reference, so the count starts at 1.
        g_texture = ph::AdoptReference(new test::MemoryTexture(64, 64, 64, 64));
        pr::SetTextureLookup(LookUp);
    }
    void TearDown() override
    {
        // Globals hold animations, so they are cleared and collected before the count check;
        // otherwise a test's leftovers would look like a leak.
        RunLua("made = nil held = nil other = nil");
        Collect();
        pr::SetTextureLookup(nullptr);
        EXPECT_EQ(g_texture->GetRefCount(), 1) << "an animation outlived the test";
        g_texture.Reset();
    }
    static void Collect() { lua_gc(test::State(), LUA_GCCOLLECT, 0); }
};

// A fresh state without the RefCounter class: registering the sprite bindings must fail there,
// because the base class is not registered first.
TEST(SpriteBindingsOrder, NeedTheRefCounterClassFirst)
{
    lua_State* state = luaL_newstate();
    luabind::open(state);
    EXPECT_FALSE(RegisterSpriteBindings(state));
    lua_close(state);
}

TEST_F(SpriteBindings, AnimationByTextureNameBelongsToTheScript)
{
    {
        ph::AutoreleasePool pool;
        // The named factory and Animation('tex') both create animations; the 64-pixel frame gives
        // width 64 and hotX 32, half the width; the count of 3 afterwards is the fixture plus two
        // animations the script still holds after the pool ended.
        ASSERT_TRUE(RunLua("held = CreateAnimationByTextureName('tex')\n"
                           "other = Animation('tex')\n"
                           "width = held:GetWidth() hotX = held:GetHotX() frames = other.frames"));
    }
    // The pool has ended: the script's values still hold both.
    EXPECT_EQ(g_texture->GetRefCount(), 3);
    EXPECT_EQ(GlobalText("width"), "64");
    EXPECT_EQ(GlobalText("hotX"), "32");
    EXPECT_EQ(GlobalText("frames"), "1");
    // The global "Animation" is the factory, not the class.
    ASSERT_TRUE(RunLua("animationType = type(Animation)"));
    EXPECT_EQ(GlobalText("animationType"), "function");
    ASSERT_TRUE(RunLua("held:SetFrame(0) heldFrame = held.frame"));
    EXPECT_EQ(GlobalText("heldFrame"), "0");

    // Dropping both globals and collecting must release both texture references, leaving only the
    // fixture's.
    ASSERT_TRUE(RunLua("held = nil other = nil"));
    Collect();
    EXPECT_EQ(g_texture->GetRefCount(), 1);

    // A missing texture still gives an animation, one without a texture.
    ASSERT_TRUE(RunLua("held = Animation('missing') missingWidth = held:GetWidth()"));
    // Without a texture the animation falls back to a width of 1.
    EXPECT_EQ(GlobalText("missingWidth"), "1");
}

TEST_F(SpriteBindings, CreateAnimationLivesUntilThePoolEnds)
{
    pr::Animation* made = nullptr;
    {
        ph::AutoreleasePool pool;
        // Unlike the factory above, CreateAnimation hands its result to the current pool: the pool
        // counts one object and the texture count rises to 2.
        ASSERT_TRUE(RunLua("made = CreateAnimation('tex', 0, 0, 32, 32, 4, 10)"));
        EXPECT_EQ(pool.GetCount(), 1u);
        EXPECT_EQ(g_texture->GetRefCount(), 2);
        // Frame values with 4 frames: -1 reads back as 3, the last frame; 2.9 truncates to 2; -1.5
        // gives 3; Rewind returns to 0; after setting frames to 0 the count reads 1; speed reads
        // back the last CreateAnimation argument, 10.
        ASSERT_TRUE(RunLua("made.frame = -1 shown = made.frame\n"
                           "speed = made.speed hotY = made:GetHotY() playing = made:IsPlaying()\n"
                           "made:Play() afterPlay = made:IsPlaying() made:Stop()\n"
                           "stopped = made:IsPlaying() made:Resume() resumed = made:IsPlaying()\n"
                           "made.mode = 5 modeFrame = made:GetFrame() mode = made:GetMode()\n"
                           "made:SetFrame(2.9) truncated = made.frame\n"
                           "made:SetFrame(-1.5) negative = made.frame\n"
                           "made:Rewind(false) rewound = made.frame\n"
                           "made:SetTextureRect(0, 0, 16, 16) made.frames = 0 count = made:GetFrames()\n"
                           "made:SetHotSpot(3, 4) made:SetBlendMode(3) made:generateAlphaTestCache(1)\n"
                           "made.speed = 4 made:SetSpeed(made:GetSpeed() * 2)"));
        // Reads the object behind the global to check that setters called from Lua reached it: hot
        // spot (3,4), blend 3, speed 4 doubled to 8, and a rectangle width of 16.
        made = static_cast<pr::Animation*>(
            luabind::object_cast<pr::Animation*>(luabind::globals(test::State())["made"]));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetHotX(), 3.0f);
        EXPECT_EQ(made->GetHotY(), 4.0f);
        EXPECT_EQ(made->GetBlendMode(), 3);
        EXPECT_FLOAT_EQ(made->GetSpeed(), 8.0f);
        EXPECT_EQ(made->GetTextureRect().width, 16.0f);
        // Clearing the global leaves the pool as the last holder, so the count falls to 1 only
        // when the block ends.
        ASSERT_TRUE(RunLua("made = nil"));
    }
    EXPECT_EQ(GlobalText("shown"), "3");
    EXPECT_EQ(GlobalText("speed"), "10");
    // hotY 16 is half the 32-pixel frame height given to CreateAnimation.
    EXPECT_EQ(GlobalText("hotY"), "16");
    EXPECT_EQ(GlobalText("playing"), "false");
    EXPECT_EQ(GlobalText("afterPlay"), "true");
    EXPECT_EQ(GlobalText("stopped"), "false");
    EXPECT_EQ(GlobalText("resumed"), "true");
    EXPECT_EQ(GlobalText("modeFrame"), "3");
    EXPECT_EQ(GlobalText("mode"), "5");
    EXPECT_EQ(GlobalText("truncated"), "2");
    EXPECT_EQ(GlobalText("negative"), "3");
    EXPECT_EQ(GlobalText("rewound"), "0");
    EXPECT_EQ(GlobalText("count"), "1");
    // The pool gave back the only reference.
    EXPECT_EQ(g_texture->GetRefCount(), 1);
}

TEST_F(SpriteBindings, ColoursAreUnsigned32BitNumbersAndHexText)
{
    ASSERT_TRUE(RunLua("held = Animation('tex')\n"
                       "white = held:GetColor() whiteText = held:GetColorStr()\n"
                       "held.color = 'FF00FF00' green = held.color greenCall = held:GetColor()\n"
                       "held:SetColor('0000ff00') blueText = held:GetColorStr()\n"
                       "held:SetColor('nonsense') cleared = held.color"));
    // Colours come back as unsigned numbers: white 0xFFFFFFFF is 4294967295 and 'FF00FF00' parses
    // to 4278255360, while text that is not hex clears the colour to 0.
    EXPECT_EQ(GlobalText("white"), "4294967295");
    EXPECT_EQ(GlobalText("whiteText"), "FFFFFFFF");
    EXPECT_EQ(GlobalText("green"), "4278255360");
    EXPECT_EQ(GlobalText("greenCall"), "4278255360");
    EXPECT_EQ(GlobalText("blueText"), "0000FF00");
    EXPECT_EQ(GlobalText("cleared"), "0");
}

TEST_F(SpriteBindings, WrongArgumentsAreScriptErrors)
{
    // Each rejected call is expected to log, so at least four lines are captured.
    test::LogCapture log;
    ASSERT_TRUE(RunLua("held = Animation('tex')"));
    EXPECT_FALSE(RunLua("held:SetFrame('two')"));
    EXPECT_FALSE(RunLua("held:SetHotSpot()"));
    EXPECT_FALSE(RunLua("CreateAnimation('tex', 0, 0)"));
    EXPECT_FALSE(RunLua("Sprite()"));
    EXPECT_GE(log.lines().size(), 4u);
    // The animation is untouched and still usable.
    ASSERT_TRUE(RunLua("frameAfter = held:GetFrame()"));
    // A new animation reports frame -1, so this value shows that the rejected SetFrame('two')
    // changed nothing.
    EXPECT_EQ(GlobalText("frameAfter"), "-1");
}

} // namespace

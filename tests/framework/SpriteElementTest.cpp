// Sprite elements: drawing through the real device (blend colour, opacity,
// transforms), hit tests against the frame and the texture's alpha, the hot
// spot kept equal to the animation's, and the per-frame update.
#include "../render/MemoryTexture.h"
#include "DrawingTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/AutoreleasePool.h"
#include "framework/SpriteElement.h"
#include "render/Animation.h"

#include <cmath>

namespace {

using scenetest::Make;

constexpr uint32_t kWhite = 0xFFFFFFFF;

class SpriteElementDrawingTest : public DrawingFixture {
protected:
    void TearDown() override
    {
        element = nullptr;
        animation = nullptr;
        DrawingFixture::TearDown();
    }

    // An opaque white 8 x 8 picture shown with its top-left corner at (x, y).
    void ShowWhiteSquare(float x, float y)
    {
        ph::Pointer<pr::Texture> texture = MakeTexture(8, 8, std::vector<uint32_t>(64, kWhite));
        animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        element = Make<wf::SpriteElement>();
        element->SetAnimation(animation.Get());
        element->SetHotSpot(0.0f, 0.0f);
        element->SetXY(x, y);
    }

    void Draw() { Frame([&] { element->Render(++stamp); }); }

    // Every pixel of the square near colour, its surroundings black.
    void ExpectSquare(int left, int top, int size, uint32_t colour)
    {
        for (int y = top - 1; y <= top + size; ++y) {
            for (int x = left - 1; x <= left + size; ++x) {
                const bool inside = x >= left && x < left + size && y >= top && y < top + size;
                const uint32_t expected = inside ? colour : 0u;
                ASSERT_TRUE(Near(At(x, y), expected))
                    << x << "," << y << ": " << std::hex << At(x, y) << " not " << expected;
            }
        }
    }

    ph::Pointer<pr::Animation> animation;
    ph::Pointer<wf::SpriteElement> element;
    int stamp = 0;
};

TEST_F(SpriteElementDrawingTest, BlendColourAndOpacitySetTheQuadsColour)
{
    ShowWhiteSquare(100, 50);
    Draw();
    ExpectSquare(100, 50, 8, 0xFFFFFF);

    // Alpha 0x80 at opacity 0.5 draws with alpha 0x40 in the blend colour.
    element->SetBlendColor(0x80FF0000);
    element->SetOpacity(0.5f);
    Draw();
    ExpectSquare(100, 50, 8, 0x400000);
    EXPECT_EQ(animation->GetColor(), kWhite); // the animation's own quad is untouched

    // Without a blend colour the animation's colour is used.
    auto plain = Make<wf::SpriteElement>();
    animation->SetVertexColors(0xFF00FF00);
    plain->SetAnimation(animation.Get());
    plain->SetXY(100, 50);
    element = plain;
    Draw();
    ExpectSquare(100, 50, 8, 0x00FF00);
}

TEST_F(SpriteElementDrawingTest, NothingIsDrawnBelowOnePercentOpacity)
{
    ShowWhiteSquare(20, 20);
    element->SetOpacity(0.0099f);
    Draw();
    ExpectSquare(20, 20, 8, 0x000000);
    // At 0.01 the alpha is trunc(255 x 0.01) = 2.
    element->SetOpacity(0.01f);
    Draw();
    ExpectSquare(20, 20, 8, 0x020202);

    // A parent's opacity multiplies in.
    auto parent = Make<wf::Element>();
    parent->SetOpacity(0.5f);
    parent->Add(element.Get());
    element->SetOpacity(1.0f);
    Frame([&] { parent->Render(++stamp); });
    ExpectSquare(20, 20, 8, 0x808080);
    parent->RemoveAllChildren();
}

TEST_F(SpriteElementDrawingTest, DrawsThroughTheWorldTransform)
{
    // Left half red, right half blue, so a turn shows.
    std::vector<uint32_t> texels(64);
    for (int i = 0; i < 64; ++i)
        texels[i] = (i % 8) < 4 ? 0xFFFF0000 : 0xFF0000FF;
    ph::Pointer<pr::Texture> texture = MakeTexture(8, 8, texels);
    animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
    element = Make<wf::SpriteElement>();
    element->SetAnimation(animation.Get()); // hot spot at the centre (4, 4)
    element->SetXY(100, 100);
    element->SetScale(2.0f);
    Draw();
    EXPECT_EQ(At(92, 92), 0xFF0000u);
    EXPECT_EQ(At(99, 107), 0xFF0000u);
    EXPECT_EQ(At(100, 92), 0x0000FFu);
    EXPECT_EQ(At(107, 107), 0x0000FFu);
    EXPECT_EQ(At(91, 100), 0u);
    EXPECT_EQ(At(108, 100), 0u);

    // A quarter turn about the hot spot puts the red half on top.
    element->SetAngle(static_cast<float>(M_PI / 2));
    Draw();
    EXPECT_EQ(At(100, 93), 0xFF0000u);
    EXPECT_EQ(At(100, 106), 0x0000FFu);
}

TEST_F(SpriteElementDrawingTest, TheAnimationDrawnElsewhereDoesNotMoveTheElement)
{
    ShowWhiteSquare(40, 40);
    Frame([&] { animation->Render(200, 200); });
    Draw();
    ExpectSquare(40, 40, 8, 0xFFFFFF);
    EXPECT_TRUE(Near(At(200, 200), 0));

    // A new animation of another size with the same hot spot takes its size
    // at the next frame, although the transform did not change.
    ph::Pointer<pr::Texture> wide = MakeTexture(16, 4, std::vector<uint32_t>(64, kWhite));
    auto other = Make<pr::Animation>(wide.Get(), 1, 1.0f, 0.0f, 0.0f, 16.0f, 4.0f);
    other->SetHotSpot(0.0f, 0.0f);
    element->SetAnimation(other.Get());
    Draw();
    EXPECT_EQ(At(55, 43), 0xFFFFFFu);
    EXPECT_EQ(At(47, 44), 0u);
    element->SetAnimation(nullptr);
}

// Hit tests need no device: the texture lives in memory.
class SpriteElementHitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = Engine_Create();
        // 8 x 8, opaque but for a transparent 2 x 2 hole at (3, 3).
        texture = Make<test::MemoryTexture>(8, 8, 8, 8, kWhite);
        uint32_t* pixels = texture->Lock(ph::Rect_t<int32_t>(), pr::Texture::kLockReadWrite);
        for (int y = 3; y < 5; ++y) {
            for (int x = 3; x < 5; ++x)
                pixels[y * 8 + x] = 0x00FFFFFF;
        }
        texture->Unlock();
        animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        element = Make<wf::SpriteElement>();
        element->SetAnimation(animation.Get());
        element->SetHotSpot(0.0f, 0.0f);
        element->SetXY(100, 100);
        Place();
    }
    void TearDown() override
    {
        element = nullptr;
        animation = nullptr;
        texture = nullptr;
        engine->Release();
    }
    void Place() { element->UpdateTransform(++stamp); }

    Engine* engine = nullptr;
    ph::Pointer<test::MemoryTexture> texture;
    ph::Pointer<pr::Animation> animation;
    ph::Pointer<wf::SpriteElement> element;
    int stamp = 0;
};

TEST_F(SpriteElementHitTest, PixelsDecideUnlessTheBoundsAlone)
{
    struct Case {
        float x, y;
        bool perPixel, boundsOnly;
    };
    const Case cases[] = {
        {100.0f, 100.0f, true, true}, // top-left pixel
        {101.5f, 106.5f, true, true},
        {103.5f, 103.5f, false, true}, // in the hole
        {104.9f, 104.9f, false, true},
        {105.0f, 103.0f, true, true},
        {108.0f, 108.0f, false, true}, // the far edge: in the rectangle, past the pixels
        {99.9f, 104.0f, false, false},
        {104.0f, 108.1f, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(element->HitTest(c.x, c.y), c.perPixel) << c.x << "," << c.y;
    element->SetHitTestBoundsOnly(true);
    EXPECT_TRUE(element->GetHitTestBoundsOnly());
    for (const Case& c : cases)
        EXPECT_EQ(element->HitTest(c.x, c.y), c.boundsOnly) << c.x << "," << c.y;
}

TEST_F(SpriteElementHitTest, ARotatedElementMissesTheCornersOfItsBounds)
{
    element->SetHitTestBoundsOnly(true);
    element->SetHotSpot(4.0f, 4.0f);
    element->SetAngle(static_cast<float>(M_PI / 4));
    Place();
    const ph::Rect_t<float> bounds = element->GetScreenBounds();
    EXPECT_NEAR(bounds.width, 8.0f * std::sqrt(2.0f), 1e-3f);
    EXPECT_TRUE(element->HitTest(100.0f, 100.0f));  // the centre
    EXPECT_TRUE(element->HitTest(100.0f, 94.6f));   // near the top corner
    EXPECT_FALSE(element->HitTest(95.0f, 95.0f));   // inside the bounds, outside the square
    EXPECT_FALSE(element->HitTest(105.0f, 105.0f));
}

TEST_F(SpriteElementHitTest, AFlattenedElementIsNeverHit)
{
    // Scaled to nothing across: the bounds are a line, and the matrix has
    // no inverse that could map a point on it back into the picture.
    element->SetScaleXY(0.0f, 1.0f);
    Place();
    EXPECT_FALSE(element->HitTest(100.0f, 100.0f));
    EXPECT_FALSE(element->HitTest(100.0f, 104.0f));
    element->SetHitTestBoundsOnly(true);
    EXPECT_FALSE(element->HitTest(100.0f, 104.0f));
    element->SetScale(0.0f);
    Place();
    EXPECT_FALSE(element->HitTest(100.0f, 100.0f));
}

TEST_F(SpriteElementHitTest, WithoutATextureTheWholeRectangleHits)
{
    auto blank = Make<pr::Animation>(nullptr, 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
    element->SetAnimation(blank.Get());
    element->SetHotSpot(0.0f, 0.0f);
    Place();
    EXPECT_TRUE(element->HitTest(103.5f, 103.5f));
    EXPECT_TRUE(element->HitTest(108.0f, 108.0f));
    EXPECT_FALSE(element->HitTest(108.5f, 100.0f));
    element->SetAnimation(nullptr);
}

TEST_F(SpriteElementHitTest, TheHotSpotStaysTheAnimations)
{
    auto other = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
    other->SetHotSpot(3.0f, 5.0f);
    element->SetAnimation(other.Get());
    EXPECT_FLOAT_EQ(element->GetHotSpot().x, 3.0f);
    EXPECT_FLOAT_EQ(element->GetHotSpot().y, 5.0f);
    element->SetHotSpot(10.0f, 20.0f);
    EXPECT_FLOAT_EQ(other->GetHotX(), 10.0f);
    EXPECT_FLOAT_EQ(other->GetHotY(), 20.0f);
    EXPECT_FLOAT_EQ(animation->GetHotX(), 0.0f); // the one set before is left alone

    // The pivot moved: the picture's top-left corner is now at position - hot spot.
    Place();
    EXPECT_FLOAT_EQ(element->GetScreenBounds().x, 90.0f);
    EXPECT_FLOAT_EQ(element->GetScreenBounds().y, 80.0f);
}

TEST_F(SpriteElementHitTest, BlendModeAndColourDefaults)
{
    auto bare = Make<wf::SpriteElement>();
    EXPECT_EQ(bare->GetBlendMode(), -1);
    bare->SetBlendMode(BLEND_ALPHA | BLEND_ADD_COLOR); // ignored without an animation
    EXPECT_EQ(bare->GetBlendMode(), -1);
    EXPECT_EQ(bare->GetBlendColor(), 0xFFFFFFFFu);
    EXPECT_EQ(bare->GetAnimation(), nullptr);

    element->SetBlendMode(BLEND_ALPHA | BLEND_ADD_COLOR);
    EXPECT_EQ(animation->GetBlendMode(), BLEND_ALPHA | BLEND_ADD_COLOR);
    EXPECT_EQ(element->GetBlendMode(), BLEND_ALPHA | BLEND_ADD_COLOR);
    element->SetBlendColor(0x12345678);
    EXPECT_EQ(element->GetBlendColor(), 0x12345678u);
    // Kept for scripts, read by nothing.
    element->UseGlobalMatrix(false);
    Place();
    EXPECT_TRUE(element->HitTest(100.0f, 100.0f));
}

TEST_F(SpriteElementHitTest, UpdateAdvancesTheAnimationOnlyWhileVisible)
{
    auto strip = Make<test::MemoryTexture>(32, 8, 32, 8, kWhite);
    auto frames = Make<pr::Animation>(strip.Get(), 4, 10.0f, 0.0f, 0.0f, 8.0f, 8.0f);
    frames->Play();
    element->SetAnimation(frames.Get());
    element->Hide();
    EXPECT_TRUE(element->update(0.25f));
    EXPECT_EQ(frames->GetFrame(), 0);
    element->Show();
    EXPECT_TRUE(element->update(0.25f));
    EXPECT_EQ(frames->GetFrame(), 2);

    // A dead element asks to be removed, and its children are not updated.
    scenetest::Journal journal;
    auto child = Make<scenetest::RecordingElement>("child", &journal);
    element->Add(child.Get());
    EXPECT_TRUE(element->update(0.1f));
    element->Destroy();
    EXPECT_FALSE(element->update(0.1f));
    EXPECT_EQ(scenetest::Only(journal, "update:").size(), 1u);
    element->RemoveAllChildren();
    element->SetAnimation(nullptr);
}

TEST(CreateSpriteTest, TheNewElementLivesAsLongAsThePoolUnlessKept)
{
    Engine* engine = Engine_Create();
    ph::Pointer<wf::SpriteElement> kept;
    {
        ph::AutoreleasePool pool;
        wf::SpriteElement* sprite = wf::CreateSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetRefCount(), 1);
        kept = sprite;
    }
    EXPECT_EQ(kept->GetRefCount(), 1); // the pool gave its reference back
    kept = nullptr;
    engine->Release();
}

} // namespace

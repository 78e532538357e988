// Composition sequences on the real device: the clip rectangle bounds the
// whole subtree, and a blend colour set on the outer sequence tints sprites
// inside a nested one.
#include "DrawingTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/AutoreleasePool.h"
#include "framework/CompositionSequence.h"
#include "render/Animation.h"
#include "render/RenderContext.h"

namespace {

using scenetest::Make;

class CompositionDrawingTest : public DrawingFixture {
protected:
    void TearDown() override
    {
        outer = nullptr;
        inner = nullptr;
        animation = nullptr;
        DrawingFixture::TearDown();
    }

    // outer > inner > a 40 x 40 white square at (100, 100), and a second one
    // directly in outer at (200, 100).
    void Build()
    {
        ph::Pointer<pr::Texture> texture = MakeTexture(8, 8, std::vector<uint32_t>(64, 0xFFFFFFFF));
        animation = Make<pr::Animation>(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 8.0f, 8.0f);
        outer = Make<wf::CompositionSequence>();
        inner = Make<wf::CompositionSequence>();
        outer->AddElement(inner.Get());
        for (float x : {100.0f, 200.0f}) {
            auto square = Make<wf::CompositionElement>(animation.Get());
            square->SetHotSpot(0.0f, 0.0f);
            square->SetScale(5.0f);
            square->SetXY(x, 100.0f);
            (x == 100.0f ? inner : outer)->AddElement(square.Get());
        }
    }

    void Draw() { Frame([&] { outer->Render(++stamp); }); }

    pr::RenderContext context;
    ph::AutoreleasePool pool;
    ph::Pointer<pr::Animation> animation;
    ph::Pointer<wf::CompositionSequence> outer;
    ph::Pointer<wf::CompositionSequence> inner;
    int stamp = 0;
};

TEST_F(CompositionDrawingTest, TheClipRectangleBoundsTheWholeSubtree)
{
    Build();
    Draw();
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
    EXPECT_EQ(At(139, 139), 0xFFFFFFu);
    EXPECT_EQ(At(239, 139), 0xFFFFFFu);

    // Clip to x 120..220, y 110..130: each square keeps only its part inside.
    outer->SetClippingRect(120, 110, 100, 20);
    Draw();
    EXPECT_EQ(At(119, 115), 0u);
    EXPECT_EQ(At(120, 115), 0xFFFFFFu);
    EXPECT_EQ(At(139, 129), 0xFFFFFFu);
    EXPECT_EQ(At(130, 109), 0u);
    EXPECT_EQ(At(130, 130), 0u);
    EXPECT_EQ(At(219, 120), 0xFFFFFFu);
    EXPECT_EQ(At(220, 120), 0u);

    // Clipping ends with the sequence: drawing after it covers the screen.
    Frame([&] {
        outer->Render(++stamp);
        animation->RenderStretched(300, 300, 310, 310);
    });
    EXPECT_EQ(At(305, 305), 0xFFFFFFu);

    outer->ResetClippingRect();
    Draw();
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
}

TEST_F(CompositionDrawingTest, ABlendColourTintsSpritesInNestedSequences)
{
    Build();
    outer->SetBlendColor(0xFF00FF00);
    Draw();
    EXPECT_EQ(At(110, 110), 0x00FF00u);
    EXPECT_EQ(At(210, 110), 0x00FF00u);
    inner->SetBlendColor(0xFFFF0000);
    Draw();
    EXPECT_EQ(At(110, 110), 0xFF0000u);
    EXPECT_EQ(At(210, 110), 0x00FF00u);
}

} // namespace

/*
 * Tests pr::RenderContext without a graphics device: it is the process-wide instance for its
 * lifetime, counts frames from 1 to 1000 and around again even when no scene begins, and turns
 * logical clip rectangles into window rectangles. Two tests create an engine, release their own
 * reference and then require Engine_Impl::Instance() to be null, which shows that the context's
 * calls left no engine reference behind.
 */
#include "render/RenderContext.h"

#include "engine/Engine_Impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using IntRect = ph::Rect_t<int32_t>;

TEST(RenderContext, NewContextIsTheProcessWideOneUntilItEnds)
{
    EXPECT_EQ(pr::RenderContext::Instance(), nullptr);
    {
        pr::RenderContext context;
        EXPECT_EQ(pr::RenderContext::Instance(), &context);
        // A fresh context reports frame 0, opaque black as its clear colour and a scale of 1 on
        // both axes.
        EXPECT_EQ(context.GetFrameNumber(), 0);
        EXPECT_EQ(context.GetClearColor(), 0xFF000000u);
        EXPECT_EQ(context.GetScale().x, 1.0f);
        EXPECT_EQ(context.GetScale().y, 1.0f);
        context.SetScale(ph::Vector<float>(1.5f, 2.0f));
        EXPECT_EQ(context.GetScale().x, 1.5f);
        EXPECT_EQ(context.GetScale().y, 2.0f);
    }
    EXPECT_EQ(pr::RenderContext::Instance(), nullptr);
}

// Without a device every scene fails to begin: the frames are still counted,
// and a skipped frame holds no engine reference.
TEST(RenderContext, FramesAreNumberedOneToThousandAndAgain)
{
    // This is the only reference the test holds, so once it is released the engine must be gone.
    Engine* held = Engine_Create();
    pr::RenderContext context;
    for (int frame = 1; frame <= 1000; ++frame) {
        EXPECT_FALSE(context.BeginFrame());
        ASSERT_EQ(context.GetFrameNumber(), frame);
    }
    // The 1001st call wraps the count back to 1.
    EXPECT_FALSE(context.BeginFrame());
    EXPECT_EQ(context.GetFrameNumber(), 1);
    EXPECT_EQ(pr::RenderContext::FrameEngine(), nullptr);

    // EndFrame without an open frame does nothing.
    context.EndFrame();
    held->Release();
    EXPECT_EQ(Engine_Impl::Instance(), nullptr) << "a skipped frame kept an engine reference";
}

struct ClipCase {
    IntRect logical;
    float scaleX, scaleY;
    IntRect expected;
};

TEST(RenderContext, ClipRectanglesAreNormalisedThenScaled)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Traced for the fourth case: width -40 at x 100 gives x 60 and width 40, height -20 at y 50
    // gives y 30 and height 20, and scaling by 2 and 0.5 gives (120, 15, 80, 10). In the last case
    // a NaN scale turns x and width into 0.
    const ClipCase cases[] = {
        {{10, 20, 30, 40}, 1.0f, 1.0f, {10, 20, 30, 40}},
        // A negative width covers the pixels left of x.
        {{100, 50, -40, 20}, 1.0f, 1.0f, {60, 50, 40, 20}},
        {{100, 50, 40, -20}, 1.0f, 1.0f, {100, 30, 40, 20}},
        {{100, 50, -40, -20}, 2.0f, 0.5f, {120, 15, 80, 10}},
        // Each value is truncated toward zero after scaling.
        {{10, 10, 33, 33}, 1.5f, 1.5f, {15, 15, 49, 49}},
        {{-3, -3, 5, 5}, 1.5f, 1.5f, {-4, -4, 7, 7}},
        {{7, 7, 7, 7}, 0.5f, 0.25f, {3, 1, 3, 1}},
        // Sizes that cannot be flipped or scaled within 32 bits saturate.
        {{0, 0, kMin, 10}, 1.0f, 1.0f, {kMin, 0, kMax, 10}},
        {{kMax, 0, 10, 10}, 4.0f, 1.0f, {kMax, 0, 40, 10}},
        {{10, 10, 10, 10}, nan, 1.0f, {0, 10, 0, 10}},
    };
    for (const ClipCase& c : cases) {
        // ScaleClipRect is static, so no context or engine is needed for it.
        const IntRect r = pr::RenderContext::ScaleClipRect(c.logical, c.scaleX, c.scaleY);
        EXPECT_EQ(r.x, c.expected.x) << c.logical.x << "," << c.logical.y << "," << c.logical.width;
        EXPECT_EQ(r.y, c.expected.y) << c.logical.x << "," << c.logical.y << "," << c.logical.width;
        EXPECT_EQ(r.width, c.expected.width) << c.logical.x << "," << c.logical.width;
        EXPECT_EQ(r.height, c.expected.height) << c.logical.y << "," << c.logical.height;
    }
}

TEST(RenderContext, ClipGroupCallsTakeNoLastingEngineReference)
{
    Engine* held = Engine_Create();
    {
        pr::RenderContext context;
        // These calls run with no open frame.
        context.SetClipRect(IntRect(1, 2, 3, 4));
        context.ResetClipRect();
        context.BeginGroup();
        context.EndGroup();
    }
    held->Release();
    EXPECT_EQ(Engine_Impl::Instance(), nullptr);
}

} // namespace

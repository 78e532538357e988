#include "render/Animation.h"

#include "tests/render/MemoryTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using test::MemoryTexture;

// The texture pixel of the shown frame's top-left corner.
ph::Vector<float> FrameOrigin(const pr::Animation& animation, const pr::Texture& texture)
{
    const Engine_Quad& quad = animation.GetRenderQuad();
    return ph::Vector<float>(quad.v[0].tx * texture.GetSurfaceWidth(),
                             quad.v[0].ty * texture.GetSurfaceHeight());
}

class AnimationTest : public ::testing::Test {
protected:
    // 64 pixels wide (on a 128-wide surface): two 32 x 32 frames per row.
    ph::Pointer<MemoryTexture> texture = ph::AdoptReference(new MemoryTexture(64, 64, 128, 128));
};

TEST_F(AnimationTest, FramesLieOnAGridAcrossTheImage)
{
    pr::Animation animation(texture.Get(), 4, 10, 0, 0, 32, 32);
    EXPECT_EQ(animation.GetFrame(), 0);
    EXPECT_EQ(animation.GetHotX(), 16.0f);
    EXPECT_EQ(animation.GetHotY(), 16.0f);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(animation.GetMode(), pr::ANIM_LOOP);

    const struct {
        int frame;
        float x, y;
    } cells[] = {{0, 0, 0}, {1, 32, 0}, {2, 0, 32}, {3, 32, 32}};
    for (const auto& cell : cells) {
        animation.SetFrame(cell.frame);
        const ph::Vector<float> origin = FrameOrigin(animation, *texture);
        EXPECT_FLOAT_EQ(origin.x, cell.x) << "frame " << cell.frame;
        EXPECT_FLOAT_EQ(origin.y, cell.y) << "frame " << cell.frame;
        // The frame keeps its size; the texture rectangle does not move.
        const Engine_Quad& quad = animation.GetRenderQuad();
        EXPECT_FLOAT_EQ((quad.v[2].tx - quad.v[0].tx) * 128, 32);
        EXPECT_FLOAT_EQ((quad.v[2].ty - quad.v[0].ty) * 128, 32);
        EXPECT_EQ(animation.GetTextureRect().x, 0.0f);
    }
}

TEST_F(AnimationTest, GridOriginOffsetsEveryFrame)
{
    // The columns are counted across the whole image, not from x0.
    pr::Animation animation(texture.Get(), 4, 10, 8, 4, 20, 10);
    animation.SetFrame(3); // 64 / 20 = 3 columns: frame 3 is column 0, row 1
    ph::Vector<float> origin = FrameOrigin(animation, *texture);
    EXPECT_FLOAT_EQ(origin.x, 8);
    EXPECT_FLOAT_EQ(origin.y, 14);

    // Changing the rectangle moves the shown frame with it.
    animation.SetTextureRect(0, 0, 16, 16);
    EXPECT_EQ(animation.GetFrame(), 3);
    origin = FrameOrigin(animation, *texture);
    EXPECT_FLOAT_EQ(origin.x, 48);
    EXPECT_FLOAT_EQ(origin.y, 0);
}

TEST_F(AnimationTest, FramesNarrowerThanAPixelAllShowTheFirstCell)
{
    // Also frames wider than the image: not one fits across it.
    for (float width : {0.5f, 0.0f, -3.0f, 65.0f}) {
        pr::Animation animation(texture.Get(), 4, 10, 0, 0, width, 8);
        animation.SetFrame(3);
        EXPECT_EQ(animation.GetFrame(), 3);
        const ph::Vector<float> origin = FrameOrigin(animation, *texture);
        EXPECT_EQ(origin.x, 0.0f) << width;
        EXPECT_EQ(origin.y, 0.0f) << width;
    }
}

TEST_F(AnimationTest, SetFrameWrapsIntoTheFrameCount)
{
    pr::Animation animation(texture.Get(), 4, 10, 0, 0, 32, 32);
    const struct {
        int asked, shown;
    } cases[] = {{0, 0}, {3, 3}, {4, 0}, {9, 1}, {-1, 3}, {-4, 0}, {-5, 3},
                 {std::numeric_limits<int>::min(), 0}, {std::numeric_limits<int>::max(), 3}};
    for (const auto& c : cases) {
        animation.SetFrame(c.asked);
        EXPECT_EQ(animation.GetFrame(), c.shown) << c.asked;
    }
    animation.Rewind(true);
    EXPECT_EQ(animation.GetFrame(), 3);
    animation.Rewind(false);
    EXPECT_EQ(animation.GetFrame(), 0);

    // Frame counts below 1 count as 1.
    animation.SetFrames(0);
    EXPECT_EQ(animation.GetFrames(), 1);
    animation.SetFrame(7);
    EXPECT_EQ(animation.GetFrame(), 0);
    pr::Animation single(texture.Get(), -2, 10, 0, 0, 32, 32);
    EXPECT_EQ(single.GetFrames(), 1);
}

TEST_F(AnimationTest, WithoutTextureSetFrameChangesNothing)
{
    pr::Animation animation(nullptr, 4, 10, 0, 0, 32, 32);
    EXPECT_EQ(animation.GetFrame(), -1);
    animation.SetFrame(2);
    EXPECT_EQ(animation.GetFrame(), -1);
    animation.Play();
    animation.Update(1.0f);
    EXPECT_EQ(animation.GetFrame(), -1);
}

// Each mode's frames over fixed updates of one frame time from Play, three
// frames at 10 per second.
TEST_F(AnimationTest, PlayModesOverFixedUpdates)
{
    const struct {
        int mode;
        int first;
        std::vector<int> frames; // after each update
        bool playingAtEnd;
    } cases[] = {
        {0, 0, {1, 2, 2, 2}, false},
        {pr::ANIM_REVERSE, 2, {1, 0, 0, 0}, false},
        {pr::ANIM_PINGPONG, 0, {1, 2, 1, 0, 0, 0}, false},
        {pr::ANIM_REVERSE | pr::ANIM_PINGPONG, 2, {1, 0, 1, 2, 2}, false},
        {pr::ANIM_LOOP, 0, {1, 2, 0, 1, 2, 0}, true},
        {pr::ANIM_LOOP | pr::ANIM_REVERSE, 2, {1, 0, 2, 1, 0, 2}, true},
        {pr::ANIM_LOOP | pr::ANIM_PINGPONG, 0, {1, 2, 1, 0, 1, 2, 1, 0}, true},
        {7, 2, {1, 0, 1, 2, 1, 0, 1}, true},
    };
    for (const auto& c : cases) {
        pr::Animation animation(texture.Get(), 3, 10, 0, 0, 16, 16);
        animation.SetMode(c.mode);
        animation.Play();
        EXPECT_EQ(animation.GetFrame(), c.first) << "mode " << c.mode;
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            animation.Update(0.1f);
            seen.push_back(animation.GetFrame());
        }
        EXPECT_EQ(seen, c.frames) << "mode " << c.mode;
        EXPECT_EQ(animation.IsPlaying(), c.playingAtEnd) << "mode " << c.mode;
    }
}

TEST_F(AnimationTest, OneLongUpdateStepsSeveralFrames)
{
    pr::Animation animation(texture.Get(), 4, 10, 0, 0, 16, 16);
    animation.Play();
    animation.SetFrame(2);
    animation.Update(0.35f);
    EXPECT_EQ(animation.GetFrame(), 1);
    EXPECT_NEAR(animation.GetElapsed(), 0.05f, 1e-5f);
    EXPECT_TRUE(animation.IsPlaying());

    // A ping-pong animation turns within one update, too.
    animation.SetMode(pr::ANIM_LOOP | pr::ANIM_PINGPONG);
    animation.Play();
    animation.Update(0.45f); // 0 1 2 3 2
    EXPECT_EQ(animation.GetFrame(), 2);
}

TEST_F(AnimationTest, StopResumeAndModeChanges)
{
    pr::Animation animation(texture.Get(), 3, 10, 0, 0, 16, 16);
    animation.SetMode(0);
    animation.Play();
    animation.Update(1.0f);
    EXPECT_EQ(animation.GetFrame(), 2);
    EXPECT_FALSE(animation.IsPlaying());

    // Resumed at the last frame, the next step stops it there again.
    animation.Resume();
    EXPECT_TRUE(animation.IsPlaying());
    animation.Update(0.1f);
    EXPECT_EQ(animation.GetFrame(), 2);
    EXPECT_FALSE(animation.IsPlaying());

    // Not playing: no steps.
    animation.SetFrame(0);
    animation.Update(5.0f);
    EXPECT_EQ(animation.GetFrame(), 0);

    // SetMode shows the first frame of its direction and keeps playing as it was.
    animation.Play();
    animation.Update(0.05f);
    animation.SetMode(pr::ANIM_REVERSE);
    EXPECT_EQ(animation.GetFrame(), 2);
    EXPECT_TRUE(animation.IsPlaying());
    EXPECT_NEAR(animation.GetElapsed(), 0.05f, 1e-6f);
    animation.Update(0.05f);
    EXPECT_EQ(animation.GetFrame(), 1);
    animation.Stop();
    animation.Update(1.0f);
    EXPECT_EQ(animation.GetFrame(), 1);
}

TEST_F(AnimationTest, SpeedIsFramesPerSecond)
{
    pr::Animation animation(texture.Get(), 3, 4, 0, 0, 16, 16);
    EXPECT_FLOAT_EQ(animation.GetSpeed(), 4.0f);
    animation.SetSpeed(20);
    EXPECT_FLOAT_EQ(animation.GetSpeed(), 20.0f);
    pr::Animation defaulted(texture.Get(), 3, 0, 0, 0, 16, 16);
    EXPECT_FLOAT_EQ(defaulted.GetSpeed(), 1.0f);
}

// No frame rate or time step may hang the frame or step backward wildly.
TEST_F(AnimationTest, AnyRateOrStepEndsQuickly)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float fps, dt;
        bool steps;
    } cases[] = {
        {0, 0.5f, false},  {-10, 0.5f, false}, {nan, 0.5f, false}, {-inf, 0.5f, false},
        {inf, 0.5f, false}, {1e30f, 0.5f, true}, {1e9f, 1e9f, true}, {10, inf, true},
        {10, nan, false},  {10, -inf, false},  {10, 3e38f, true},
    };
    for (const auto& c : cases) {
        pr::Animation animation(texture.Get(), 3, 10, 0, 0, 16, 16);
        animation.Play();
        animation.SetSpeed(c.fps);
        const auto start = std::chrono::steady_clock::now();
        animation.Update(c.dt);
        if (!c.steps) {
            EXPECT_EQ(animation.GetFrame(), 0) << c.fps << " fps, dt " << c.dt;
        }
        animation.Update(0.1f);
        const auto took = std::chrono::steady_clock::now() - start;
        // A frame-by-frame walk of these steps would not end at all; a minute
        // is far beyond what a busy machine takes for two updates.
        EXPECT_LT(took, std::chrono::seconds(60)) << c.fps << " fps, dt " << c.dt;
        EXPECT_GE(animation.GetFrame(), 0);
        EXPECT_LT(animation.GetFrame(), 3);
        EXPECT_FALSE(std::isnan(animation.GetElapsed())) << c.fps << " fps, dt " << c.dt;
    }

    // A later sensible rate steps normally again.
    pr::Animation animation(texture.Get(), 3, 10, 0, 0, 16, 16);
    animation.Play();
    animation.SetSpeed(0);
    animation.Update(0.5f);
    animation.SetSpeed(10);
    animation.Update(0.0f);
    EXPECT_EQ(animation.GetFrame(), 2); // 0.5 s waited: five steps of a looping 3
}

TEST_F(AnimationTest, NameConstructorIsOneStoppedFrame)
{
    pr::Animation animation("no such texture", false);
    EXPECT_EQ(animation.GetFrames(), 1);
    EXPECT_EQ(animation.GetFrame(), -1);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_FLOAT_EQ(animation.GetSpeed(), 1.0f);
    EXPECT_EQ(animation.GetMode(), pr::ANIM_LOOP);
}

} // namespace

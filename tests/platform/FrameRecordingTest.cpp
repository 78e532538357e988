// Frames drawn into the back buffer are recorded and run at Present; a frame
// the same as the one shown before is shown again without being drawn. Any
// change that would change the picture makes the frame drawn. The frames
// here are presented one after another with no read between them where it
// matters: a read of the back buffer runs what was recorded by itself.
#include "platform/GlBuffer.h"
#include "platform/GlGraphicsDevice.h"
#include "platform/GpuBuffer.h"
#include "platform/GpuTexture.h"
#include "platform/GpuVertex.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::GlGraphicsDevice;

constexpr int kSide = 32;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
constexpr uint16_t kNothing[6] = {0, 0, 0, 0, 0, 0};

class FrameRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WindowSettings windowSettings;
        windowSettings.width = settings.width = kSide;
        windowSettings.height = settings.height = kSide;
        windowSettings.visible = false;
        window = platform::Window::Create(windowSettings);
        ASSERT_NE(window, nullptr);
        std::string error;
        std::unique_ptr<platform::GraphicsDevice> made =
            platform::GraphicsDevice::Create(*window, settings, &error);
        ASSERT_NE(made, nullptr) << error;
        device.reset(dynamic_cast<GlGraphicsDevice*>(made.release()));
        ASSERT_NE(device, nullptr);
        vertices = device->CreateVertexBuffer(4 * sizeof(platform::GpuVertex));
        indices = device->CreateIndexBuffer(sizeof(kQuad));
        texture = device->CreateTexture(1, 1, platform::PixelFormat::A8R8G8B8, 1);
        ASSERT_TRUE(vertices && indices && texture);
        SetIndices(kQuad);
        SetTexel(0xFFFF0000);
        device->SetProjection(platform::Matrix4::Orthographic(0, kSide, 0, kSide, 0, 1));
        device->SetBlendFactors(platform::BlendFactor::SourceAlpha,
                                platform::BlendFactor::InverseSourceAlpha);
        device->SetVertexBuffer(vertices.get());
        device->SetIndexBuffer(indices.get());
        device->SetTexture(0, texture.get());
        // A texture that changed makes the next frame drawn, and no frame
        // after it is compared with that one.
        Frame(kWhite);
    }

    void SetTexel(uint32_t argb) { ASSERT_TRUE(texture->Upload(&argb)); }

    // The red texel and the whole quad again, and one frame drawn with them
    // (after the changes it is drawn, compared with nothing).
    void StartAgain()
    {
        SetTexel(0xFFFF0000);
        SetIndices(kQuad);
        Frame(kWhite);
    }

    // Through a lock, as the engine writes a texture.
    void LockAndWriteTexel(uint32_t argb)
    {
        uint32_t* texel = texture->Lock(false, 0, 0, 1, 1);
        ASSERT_NE(texel, nullptr);
        *texel = argb;
        texture->Unlock();
    }

    void SetIndices(const uint16_t (&six)[6])
    {
        std::copy(six, six + 6, static_cast<uint16_t*>(indices->Lock()));
        indices->Unlock(sizeof(kQuad));
    }

    // One frame as the engine draws it: clear, then the texture over the
    // whole back buffer, tinted by the vertex colour; then shown.
    void Frame(uint32_t tint)
    {
        device->Clear(0xFF000000, false);
        DrawColumns(0, kSide, tint);
        device->Present();
    }

    // A quad over columns [left, right) with whatever texture is bound.
    void DrawColumns(int left, int right, uint32_t tint) { DrawRect(left, 0, right, kSide, tint); }

    // A quad over columns [left, right) and rows [top, bottom).
    void DrawRect(int left, int top, int right, int bottom, uint32_t tint)
    {
        auto* v = static_cast<platform::GpuVertex*>(vertices->Lock());
        const float xs[4] = {float(left), float(right), float(right), float(left)};
        const float ys[4] = {float(top), float(top), float(bottom), float(bottom)};
        for (int i = 0; i < 4; ++i)
            v[i] = platform::GpuVertex{xs[i], ys[i], 0.0f, tint, 0.5f, 0.5f, 0, 0};
        vertices->Unlock(4 * sizeof(platform::GpuVertex));
        device->Draw(platform::Primitive::IndexedQuads, 1);
    }

    // The colour of column x in the middle row.
    uint32_t Pixel(int x)
    {
        const std::vector<uint32_t> pixels = BackBuffer();
        return pixels.empty() ? 0 : pixels[kSide / 2 * kSide + x];
    }

    // The back buffer's colours, row 0 at the top.
    std::vector<uint32_t> BackBuffer()
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(device->ReadBackBuffer(pixels, width, height));
        if (pixels.size() != size_t(kSide) * kSide)
            return {};
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFF;
        return pixels;
    }

    // The colours the window holds after the last Present, row 0 at the top.
    std::vector<uint32_t> WindowPixels()
    {
        std::vector<uint32_t> rows(size_t(kSide) * kSide);
        GLint drawn = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &drawn);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, kSide, kSide, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        std::vector<uint32_t> pixels(rows.size());
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels[size_t(y) * kSide + x] = rows[size_t(kSide - 1 - y) * kSide + x] & 0xFFFFFF;
        return pixels;
    }

    platform::PresentationSettings settings;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<GlGraphicsDevice> device;
    std::unique_ptr<platform::GpuBuffer> vertices;
    std::unique_ptr<platform::GpuBuffer> indices;
    std::unique_ptr<platform::GpuTexture> texture;
};

TEST_F(FrameRecordingTest, ARepeatedFrameIsShownWithoutBeingDrawnAgain)
{
    Frame(kWhite);
    Frame(kWhite);
    Frame(kWhite);
    EXPECT_EQ(device->GetRepeatedFrameCount(), 2u);
    EXPECT_EQ(Pixel(8), 0xFF0000u);
}

// Each case: two equal frames, a change, then the same calls once more, with
// no read in between; the last frame must be drawn.
TEST_F(FrameRecordingTest, EveryChangeOfThePictureBetweenFramesIsDrawn)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        uint32_t tint;
        uint32_t expected;
    };
    const Case cases[] = {
        {"other vertices (another tint)", [] {}, 0xFF808080, 0x800000},
        {"a texel uploaded", [this] { SetTexel(0xFF00FF00); }, kWhite,
         0x00FF00},
        {"a texel written through a lock", [this] { LockAndWriteTexel(0xFF0000FF); },
         kWhite, 0x0000FF},
        {"indices that draw nothing", [this] { SetIndices(kNothing); },
         kWhite, 0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StartAgain();
        Frame(kWhite);
        const uint64_t repeated = device->GetRepeatedFrameCount();
        c.apply();
        Frame(c.tint);
        EXPECT_EQ(device->GetRepeatedFrameCount(), repeated);
        EXPECT_EQ(Pixel(8), c.expected);
    }
}

// A resource changed between two draws of one frame: the first draw still
// shows it as it was.
TEST_F(FrameRecordingTest, AChangeBetweenTwoDrawsOfOneFrameReachesOnlyTheSecond)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        uint32_t right;
    };
    const Case cases[] = {
        {"a texel written through a lock",
         [this] { LockAndWriteTexel(0xFF00FF00); }, 0x00FF00},
        {"indices that draw nothing", [this] { SetIndices(kNothing); },
         0x000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StartAgain();
        device->Clear(0xFF000000, false);
        DrawColumns(0, kSide / 2, kWhite);
        c.apply();
        DrawColumns(kSide / 2, kSide, kWhite);
        device->Present();
        EXPECT_EQ(Pixel(8), 0xFF0000u);
        EXPECT_EQ(Pixel(24), c.right);
    }
}

TEST_F(FrameRecordingTest, TheSameCallsFromAnotherStartingStateAreDrawn)
{
    // Each frame draws with the texture the one before left bound, then
    // binds the other: the calls of the second and third frames are the
    // same, but they start from different textures.
    std::unique_ptr<platform::GpuTexture> blue =
        device->CreateTexture(1, 1, platform::PixelFormat::A8R8G8B8, 1);
    const uint32_t texel = 0xFF0000FF;
    ASSERT_TRUE(blue->Upload(&texel));
    Frame(kWhite); // after the upload: drawn, compared with nothing
    auto frame = [&](platform::GpuTexture* next) {
        device->Clear(0xFF000000, false);
        DrawColumns(0, kSide, kWhite);
        device->SetTexture(0, next);
        device->Present();
    };
    frame(blue.get());    // starts from red
    frame(texture.get()); // starts from blue
    frame(texture.get()); // starts from red: the same calls as the last
    EXPECT_EQ(device->GetRepeatedFrameCount(), 0u);
    EXPECT_EQ(Pixel(8), 0xFF0000u);
}

TEST_F(FrameRecordingTest, AFrameThatLeavesPartOfTheBackBufferIsDrawnEveryTime)
{
    // Each frame clears the left half only and adds a quarter of red over
    // the whole: the right half gathers what every frame adds.
    device->Clear(0xFF000000, false);
    device->Present();
    device->SetBlendFactors(platform::BlendFactor::SourceAlpha, platform::BlendFactor::One);
    for (int frame = 0; frame < 3; ++frame) {
        device->SetViewport(0, 0, kSide / 2, kSide);
        device->Clear(0xFF000000, false);
        device->SetViewport(0, 0, kSide, kSide);
        DrawColumns(0, kSide, 0x40FFFFFF);
        device->Present();
    }
    EXPECT_EQ(device->GetRepeatedFrameCount(), 0u);
    EXPECT_NEAR(int(Pixel(8) >> 16), 0x40, 1);
    EXPECT_NEAR(int(Pixel(24) >> 16), 3 * 0x40, 3);
}

TEST_F(FrameRecordingTest, ReadingTheBackBufferMidFrameSeesWhatWasDrawnSoFar)
{
    Frame(kWhite);
    device->Clear(0xFF123456, false);
    EXPECT_EQ(Pixel(8), 0x123456u);
    device->Present();
    EXPECT_EQ(Pixel(8), 0x123456u);
}

// A vertex buffer's device storage holds many fills one after another; a
// frame of more draws than it holds goes on in the next storage part way,
// and the storages are filled in turn. Every draw must still read the
// vertices sent for it, in this frame and the next.
TEST_F(FrameRecordingTest, EveryDrawReadsItsOwnVerticesHoweverManyAFrameHolds)
{
    SetTexel(kWhite);
    auto tint = [](int pass, int x) {
        return 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(255 - x * 8) << 8 |
               uint32_t(pass * 60);
    };
    constexpr int kPasses = 3; // 96 draws a frame
    constexpr int kFrames = 3;
    static_assert(kPasses * kSide > int(platform::GlBuffer::kStreamFills), "a storage fills");
    static_assert(kFrames * kPasses * kSide >
                      int(platform::GlBuffer::kStreamFills * platform::GlBuffer::kStreamStorages),
                  "the first storage is filled again");
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        device->Clear(0xFF000000, false);
        for (int pass = 0; pass < kPasses; ++pass)
            for (int x = 0; x < kSide; ++x)
                DrawColumns(x, x + 1, tint(pass + frame, x));
        device->Present();
        for (int x = 0; x < kSide; ++x)
            EXPECT_EQ(Pixel(x), tint(kPasses - 1 + frame, x) & 0xFFFFFF) << "column " << x;
    }
}

// A whole frame may go straight to the window: the window shows the picture
// the back buffer gives when read, the right way up, viewport and all.
TEST_F(FrameRecordingTest, TheWindowShowsThePictureTheBackBufferHolds)
{
    SetTexel(kWhite);
    Frame(kWhite); // drawn as it goes: the texel changed while it was recorded
    auto frame = [&] {
        device->Clear(0xFF000000, false);
        DrawRect(0, 0, 8, 4, 0xFFFF0000);             // top left
        DrawRect(20, 24, kSide, kSide, 0xFF00FF00);    // bottom right
        device->SetViewport(kSide / 2, 2, kSide / 2, 6); // near the top, right half
        device->Clear(0xFF0000FF, false);
        device->SetViewport(0, 0, kSide, kSide);
        device->Present();
    };
    frame();
    const std::vector<uint32_t> window = WindowPixels();
    frame(); // the same again: shown, not drawn
    EXPECT_EQ(device->GetRepeatedFrameCount(), 1u);
    const std::vector<uint32_t> shownAgain = WindowPixels();
    const std::vector<uint32_t> back = BackBuffer();
    ASSERT_EQ(back.size(), size_t(kSide) * kSide);
    EXPECT_EQ(back[1 * kSide + 2], 0xFF0000u);
    EXPECT_EQ(back[30 * kSide + 30], 0x00FF00u);
    EXPECT_EQ(back[3 * kSide + 20], 0x0000FFu);
    EXPECT_EQ(back[20 * kSide + 4], 0x000000u);
    EXPECT_TRUE(window == back);
    EXPECT_TRUE(shownAgain == back);
}

// Blending with the target's alpha needs the back buffer's alpha, which a
// window need not keep: the window still shows the back buffer's picture.
TEST_F(FrameRecordingTest, AFrameBlendingWithTheTargetsAlphaShowsThePictureTheBackBufferHolds)
{
    SetTexel(kWhite);
    Frame(kWhite);
    for (int frame = 0; frame < 2; ++frame) {
        device->SetBlendFactors(platform::BlendFactor::One, platform::BlendFactor::Zero);
        device->Clear(0x00FFFFFF, false); // white, alpha 0
        // Where the target's alpha is 0 the target stays; elsewhere red.
        device->SetBlendFactors(platform::BlendFactor::TargetAlpha,
                                platform::BlendFactor::InverseTargetAlpha);
        DrawColumns(0, kSide / 2, 0xFFFF0000);
        device->Present();
    }
    const std::vector<uint32_t> back = BackBuffer();
    ASSERT_EQ(back.size(), size_t(kSide) * kSide);
    EXPECT_EQ(back[kSide / 2 * kSide + 8], 0xFFFFFFu);
    EXPECT_TRUE(WindowPixels() == back);
}

// A frame drawn over the last one sees it as it was shown, though what the
// last one used changed in between.
TEST_F(FrameRecordingTest, AFrameDrawnOverTheLastSeesItAsItWasShown)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a texel uploaded", [this] { SetTexel(0xFF00FF00); }},
        {"a texel written through a lock", [this] { LockAndWriteTexel(0xFF00FF00); }},
        {"indices that draw nothing", [this] { SetIndices(kNothing); }},
        {"nothing", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StartAgain();
        // A whole frame, shown and recorded; it leaves no index buffer
        // bound, so that only the shown frame reads the indices.
        device->Clear(0xFF000000, false);
        DrawColumns(0, kSide, kWhite);
        device->SetIndexBuffer(nullptr);
        device->Present();
        c.apply();
        device->SetIndexBuffer(indices.get());
        // The left half only: the right one keeps the last frame's red.
        device->SetViewport(0, 0, kSide / 2, kSide);
        device->Clear(0xFF000000, false);
        device->SetViewport(0, 0, kSide, kSide);
        device->Present();
        EXPECT_EQ(Pixel(8), 0x000000u);
        EXPECT_EQ(Pixel(24), 0xFF0000u);
    }
}

} // namespace

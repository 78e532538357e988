// Frames drawn into the back buffer are recorded and run at Present; a frame
// the same as the one shown before is shown again without being drawn. Any
// change that would change the picture makes the frame drawn. The frames
// here are presented one after another with no read between them where it
// matters: a read of the back buffer runs what was recorded by itself.
//
// Every test runs in each configuration the engine offers and the game
// meets, for the frame recording takes other roads in each: a window the
// size of the back buffer (whole frames go straight to the window, the back
// buffer catching up when something needs it), the engine's depth buffer
// (every frame through the back buffer), and a window larger than the back
// buffer, as in full screen (the back buffer scaled into it).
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
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::BlendFactor;
using platform::GlGraphicsDevice;
using platform::Matrix4;

constexpr int kSide = 32;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlack = 0x000000;
constexpr uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};
constexpr uint16_t kNothing[6] = {0, 0, 0, 0, 0, 0};

struct Configuration {
    const char* name;
    int windowSide; // the window's drawable, square
    bool depthBuffer;
};

void PrintTo(const Configuration& configuration, std::ostream* out)
{
    *out << configuration.name;
}

const Configuration kConfigurations[] = {
    {"WindowOfTheBackBuffersSize", kSide, false},
    {"DepthBuffer", kSide, true},
    {"LargerWindow", 2 * kSide, false},
};

Matrix4 Projection()
{
    return Matrix4::Orthographic(0, kSide, 0, kSide, 0, 1);
}

class FrameRecordingTest : public ::testing::TestWithParam<Configuration> {
protected:
    void SetUp() override
    {
        platform::WindowSettings windowSettings;
        windowSettings.width = windowSettings.height = GetParam().windowSide;
        windowSettings.visible = false;
        settings.width = settings.height = kSide;
        settings.depthBuffer = GetParam().depthBuffer;
        window = platform::Window::Create(windowSettings);
        ASSERT_NE(window, nullptr);
        std::string error;
        std::unique_ptr<platform::GraphicsDevice> made =
            platform::GraphicsDevice::Create(*window, settings, &error);
        ASSERT_NE(made, nullptr) << error;
        device.reset(dynamic_cast<GlGraphicsDevice*>(made.release()));
        ASSERT_NE(device, nullptr);
        texture = device->CreateTexture(1, 1, platform::PixelFormat::A8R8G8B8, 1);
        ASSERT_TRUE(texture);
        MakeBuffers();
        StartAgain();
    }

    void MakeBuffers()
    {
        vertices = device->CreateVertexBuffer(4 * sizeof(platform::GpuVertex));
        indices = device->CreateIndexBuffer(sizeof(kQuad));
        ASSERT_TRUE(vertices && indices);
    }

    // The state every test starts from, as the engine sets it (the depth
    // test follows the depth buffer), the red texel and the whole quad, and
    // one frame drawn with them (after the changes it is drawn, compared
    // with nothing).
    void StartAgain()
    {
        device->SetViewport(0, 0, kSide, kSide);
        device->SetView(Matrix4::Identity());
        device->SetProjection(Projection());
        device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha);
        device->SetDepthTest(GetParam().depthBuffer);
        device->SetStage0Operation(platform::ColorOperation::Modulate);
        device->SetStage0Sampling(false, false);
        device->SetStage1Modulation(false, false);
        device->SetStage1Transform(1.0f, 1.0f, 0.0f, 0.0f);
        device->SetTexture(0, texture.get());
        device->SetTexture(1, nullptr);
        device->SetVertexBuffer(vertices.get());
        device->SetIndexBuffer(indices.get());
        SetTexel(0xFFFF0000);
        SetIndices(*indices, kQuad);
        Frame(kWhite);
    }

    void SetTexel(uint32_t argb) { ASSERT_TRUE(texture->Upload(&argb)); }

    // Through a lock, as the engine writes a texture.
    void LockAndWriteTexel(uint32_t argb)
    {
        uint32_t* texel = texture->Lock(false, 0, 0, 1, 1);
        ASSERT_NE(texel, nullptr);
        *texel = argb;
        texture->Unlock();
    }

    static void SetIndices(platform::GpuBuffer& buffer, const uint16_t (&six)[6])
    {
        std::copy(six, six + 6, static_cast<uint16_t*>(buffer.Lock()));
        buffer.Unlock(sizeof(kQuad));
    }
    void SetIndices(const uint16_t (&six)[6]) { SetIndices(*indices, six); }

    // A second index buffer holding the whole quad.
    platform::GpuBuffer* OtherIndices()
    {
        if (!otherIndices) {
            otherIndices = device->CreateIndexBuffer(sizeof(kQuad));
            EXPECT_TRUE(otherIndices);
            SetIndices(*otherIndices, kQuad);
        }
        return otherIndices.get();
    }

    // A texture of these texels in a row, kept to the end of the test.
    platform::GpuTexture* Texels(std::vector<uint32_t> argb)
    {
        made.push_back(device->CreateTexture(int(argb.size()), 1, platform::PixelFormat::A8R8G8B8, 1));
        EXPECT_TRUE(made.back() && made.back()->Upload(argb.data()));
        return made.back().get();
    }

    // Clears the whole viewport, the depth too where there is one: the
    // start of every frame the engine draws.
    void Clear(uint32_t color) { device->Clear(color, GetParam().depthBuffer); }

    // One frame as the engine draws it: clear, then the texture over the
    // whole back buffer, tinted by the vertex colour; then shown.
    void Frame(uint32_t tint)
    {
        Clear(0xFF000000);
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

    // The picture after a frame, read once: columns 8 and 24 of the middle
    // row, and the window showing the back buffer.
    void ExpectPicture(uint32_t left, uint32_t right)
    {
        const std::vector<uint32_t> back = BackBuffer();
        ASSERT_EQ(back.size(), size_t(kSide) * kSide);
        EXPECT_EQ(back[kSide / 2 * kSide + 8], left) << "column 8";
        EXPECT_EQ(back[kSide / 2 * kSide + 24], right) << "column 24";
        EXPECT_TRUE(WindowShows(back));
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
        const int side = GetParam().windowSide;
        std::vector<uint32_t> rows(size_t(side) * side);
        GLint drawn = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &drawn);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, side, side, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawn));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        std::vector<uint32_t> pixels(rows.size());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels[size_t(y) * side + x] = rows[size_t(side - 1 - y) * side + x] & 0xFFFFFF;
        return pixels;
    }

    // Whether the window shows this picture of the back buffer: the same
    // pixels where the window has the back buffer's size; scaled, every
    // window pixel of a back-buffer pixel amid its own colour (edges are
    // filtered).
    ::testing::AssertionResult WindowShows(const std::vector<uint32_t>& back)
    {
        return Shows(WindowPixels(), back);
    }
    // The same for window pixels read earlier.
    ::testing::AssertionResult Shows(const std::vector<uint32_t>& window,
                                     const std::vector<uint32_t>& back)
    {
        if (back.size() != size_t(kSide) * kSide)
            return ::testing::AssertionFailure() << "no back buffer";
        const int side = GetParam().windowSide;
        auto at = [&](int x, int y) {
            return back[size_t(std::clamp(y, 0, kSide - 1)) * kSide + std::clamp(x, 0, kSide - 1)];
        };
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int bx = x * kSide / side, by = y * kSide / side;
                bool amidItsOwn = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        amidItsOwn = amidItsOwn && at(bx + dx, by + dy) == at(bx, by);
                if ((side == kSide || amidItsOwn) && window[size_t(y) * side + x] != at(bx, by))
                    return ::testing::AssertionFailure()
                           << "window pixel (" << x << ", " << y << ") is " << std::hex
                           << window[size_t(y) * side + x] << ", the back buffer's (" << std::dec
                           << bx << ", " << by << ") " << std::hex << at(bx, by);
            }
        }
        return ::testing::AssertionSuccess();
    }

    platform::PresentationSettings settings;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<GlGraphicsDevice> device;
    std::unique_ptr<platform::GpuBuffer> vertices;
    std::unique_ptr<platform::GpuBuffer> indices;
    std::unique_ptr<platform::GpuBuffer> otherIndices;
    std::unique_ptr<platform::GpuTexture> texture;
    std::vector<std::unique_ptr<platform::GpuTexture>> made;
};

TEST_P(FrameRecordingTest, ARepeatedFrameIsShownWithoutBeingDrawnAgain)
{
    Frame(kWhite);
    Frame(kWhite);
    Frame(kWhite);
    EXPECT_EQ(device->GetRepeatedFrameCount(), 2u);
    ExpectPicture(kRed, kRed);
}

// Each case: two equal frames, a change, then the same calls once more, with
// no read in between; the last frame must be drawn.
TEST_P(FrameRecordingTest, EveryChangeOfThePictureBetweenFramesIsDrawn)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        uint32_t tint;
        uint32_t left, right; // columns 8 and 24 of the last frame
        // How each frame draws after its clear; by default the whole quad.
        std::function<void(uint32_t tint)> draw;
    };
    const Case cases[] = {
        {"other vertices (another tint)", [] {}, 0xFF808080, 0x800000, 0x800000, nullptr},
        {"a texel uploaded", [this] { SetTexel(0xFF00FF00); }, kWhite, 0x00FF00, 0x00FF00, nullptr},
        {"a texel written through a lock", [this] { LockAndWriteTexel(0xFF0000FF); }, kWhite,
         0x0000FF, 0x0000FF, nullptr},
        {"indices that draw nothing", [this] { SetIndices(kNothing); }, kWhite, kBlack, kBlack, nullptr},
        // The frames bind the indices, draw and unbind them: between frames
        // only the frame shown reads them.
        {"indices that draw nothing, bound by each frame only while it draws",
         [this] { SetIndices(kNothing); }, kWhite, kBlack, kBlack,
         [this](uint32_t tint) {
             device->SetIndexBuffer(indices.get());
             DrawColumns(0, kSide, tint);
             device->SetIndexBuffer(nullptr);
         }},
        // The left half through the first index buffer, the right half
        // through a second, which stays bound.
        {"the first of two index buffers drawing nothing", [this] { SetIndices(kNothing); },
         kWhite, kBlack, kRed,
         [this](uint32_t tint) {
             device->SetIndexBuffer(indices.get());
             DrawColumns(0, kSide / 2, tint);
             device->SetIndexBuffer(OtherIndices());
             DrawColumns(kSide / 2, kSide, tint);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StartAgain();
        auto frame = [&](uint32_t tint) {
            Clear(0xFF000000);
            if (c.draw)
                c.draw(tint);
            else
                DrawColumns(0, kSide, tint);
            device->Present();
        };
        frame(kWhite);
        frame(kWhite);
        const uint64_t repeated = device->GetRepeatedFrameCount();
        c.apply();
        frame(c.tint);
        EXPECT_EQ(device->GetRepeatedFrameCount(), repeated);
        ExpectPicture(c.left, c.right);
    }
}

// A resource changed between two draws of one frame: the first draw still
// shows it as it was.
TEST_P(FrameRecordingTest, AChangeBetweenTwoDrawsOfOneFrameReachesOnlyTheSecond)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        uint32_t right;
        std::function<void()> before; // after the clear, before the first draw
    };
    const Case cases[] = {
        {"a texel written through a lock", [this] { LockAndWriteTexel(0xFF00FF00); }, 0x00FF00, nullptr},
        {"indices that draw nothing", [this] { SetIndices(kNothing); }, kBlack, nullptr},
        // The frame starts with no index buffer bound and writes the
        // indices itself before it binds them: they have not reached the
        // device when they are written over.
        {"indices written in the frame, drawn with, then written over",
         [this] { SetIndices(kNothing); }, kBlack,
         [this] {
             SetIndices(kQuad);
             device->SetIndexBuffer(indices.get());
         }},
        // The second draw reads a second index buffer.
        {"the first of two index buffers, after its draw",
         [this] {
             device->SetIndexBuffer(OtherIndices());
             SetIndices(kNothing);
         },
         kRed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        StartAgain();
        if (c.before) {
            device->SetIndexBuffer(nullptr);
            device->Present();
        }
        Clear(0xFF000000);
        if (c.before)
            c.before();
        DrawColumns(0, kSide / 2, kWhite);
        c.apply();
        DrawColumns(kSide / 2, kSide, kWhite);
        device->Present();
        ExpectPicture(kRed, c.right);
    }
}

// Each frame draws the left half from the state the frame before left, then
// sets the other state of a pair: the calls of the second and third frames
// are the same, but they start from different states. The third frame must
// be drawn, from its own.
TEST_P(FrameRecordingTest, TheSameCallsFromAnotherStartingStateAreDrawn)
{
    struct Case {
        const char* state;
        std::function<void()> prepare;
        std::function<void()> first, second; // the third frame starts from the first
        uint32_t tint;
        uint32_t left, right; // columns 8 and 24 of the third frame
    };
    const Case cases[] = {
        {"texture", [] {}, [this] { device->SetTexture(0, texture.get()); },
         [this] { device->SetTexture(0, Texels({0xFF0000FF})); }, kWhite, kRed, kBlack},
        {"view", [] {}, [this] { device->SetView(Matrix4::Identity()); },
         [this] { device->SetView(Matrix4::Translation(kSide / 2, 0, 0)); }, kWhite, kRed,
         kBlack},
        {"projection", [] {}, [this] { device->SetProjection(Projection()); },
         [this] {
             device->SetProjection(Matrix4::Orthographic(-kSide / 2, kSide / 2, 0, kSide, 0, 1));
         },
         kWhite, kRed, kBlack},
        {"blend", [] {},
         [this] { device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha); },
         [this] { device->SetBlendFactors(BlendFactor::Zero, BlendFactor::One); }, kWhite, kRed,
         kBlack},
        // Red texel plus blue vertex colour, or times it.
        {"stage 0 operation", [] {},
         [this] { device->SetStage0Operation(platform::ColorOperation::Add); },
         [this] { device->SetStage0Operation(platform::ColorOperation::Modulate); }, 0xFF0000FF,
         0xFF00FF, kBlack},
        // Halfway between a red and a green texel: point sampling takes the
        // green one, filtering mixes them.
        {"stage 0 sampling", [this] { device->SetTexture(0, Texels({0xFFFF0000, 0xFF00FF00})); },
         [this] { device->SetStage0Sampling(false, false); },
         [this] { device->SetStage0Sampling(true, false); }, kWhite, 0x00FF00, kBlack},
        // A black texel on stage 1, multiplying the colour or not.
        {"stage 1 modulation", [this] { device->SetTexture(1, Texels({0xFF000000})); },
         [this] { device->SetStage1Modulation(false, false); },
         [this] { device->SetStage1Modulation(true, false); }, kWhite, kRed, kBlack},
        // Stage 1 scrolled onto its white texel or its black one.
        {"stage 1 transform",
         [this] {
             device->SetTexture(1, Texels({0xFFFFFFFF, 0xFF000000}));
             device->SetStage1Modulation(true, false);
         },
         [this] { device->SetStage1Transform(1.0f, 1.0f, 0.25f, 0.0f); },
         [this] { device->SetStage1Transform(1.0f, 1.0f, 0.75f, 0.0f); }, kWhite, kRed, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        StartAgain();
        c.prepare();
        c.first();
        Frame(kWhite); // after the preparation: drawn, compared with nothing
        const uint64_t repeated = device->GetRepeatedFrameCount();
        auto frame = [&](const std::function<void()>& next) {
            Clear(0xFF000000);
            DrawColumns(0, kSide / 2, c.tint);
            next();
            device->Present();
        };
        frame(c.second); // starts from the first state
        frame(c.first);  // starts from the second
        frame(c.first);  // starts from the first: the same calls as the last
        EXPECT_EQ(device->GetRepeatedFrameCount(), repeated);
        ExpectPicture(c.left, c.right);
    }
}

TEST_P(FrameRecordingTest, AFrameThatLeavesPartOfTheBackBufferIsDrawnEveryTime)
{
    // Each frame clears part of the back buffer and adds a quarter of red
    // over the whole: what is not cleared gathers what every frame adds.
    struct Case {
        const char* cleared;
        int x, y, width, height; // the viewport of the clear
        uint32_t left, right;    // red at columns 8 and 24 of the middle row
    };
    const Case cases[] = {
        {"the left half", 0, 0, kSide / 2, kSide, 0x40, 3 * 0x40},
        // The size of the back buffer, moved: it reaches only part of it.
        {"a viewport of the whole size moved right", kSide / 2, 0, kSide, kSide, 3 * 0x40, 0x40},
        {"a viewport of the whole size moved down", 0, kSide / 4, kSide, kSide, 0x40, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        StartAgain();
        SetTexel(kWhite);
        Clear(0xFF000000);
        device->Present();
        device->SetBlendFactors(BlendFactor::SourceAlpha, BlendFactor::One);
        const uint64_t repeated = device->GetRepeatedFrameCount();
        for (int frame = 0; frame < 3; ++frame) {
            device->SetViewport(c.x, c.y, c.width, c.height);
            Clear(0xFF000000);
            device->SetViewport(0, 0, kSide, kSide);
            DrawColumns(0, kSide, 0x40FFFFFF);
            device->Present();
        }
        EXPECT_EQ(device->GetRepeatedFrameCount(), repeated);
        const std::vector<uint32_t> back = BackBuffer();
        ASSERT_EQ(back.size(), size_t(kSide) * kSide);
        EXPECT_NEAR(int(back[kSide / 2 * kSide + 8] >> 16), int(c.left), 3);
        EXPECT_NEAR(int(back[kSide / 2 * kSide + 24] >> 16), int(c.right), 3);
        // Above the viewport moved down: never cleared.
        EXPECT_NEAR(int(back[2 * kSide + 8] >> 16), c.y > 0 ? 3 * 0x40 : int(c.left), 3);
        EXPECT_TRUE(WindowShows(back));
    }
}

TEST_P(FrameRecordingTest, ReadingTheBackBufferMidFrameSeesWhatWasDrawnSoFar)
{
    Frame(kWhite);
    Clear(0xFF123456);
    EXPECT_EQ(Pixel(8), 0x123456u);
    device->Present();
    EXPECT_EQ(Pixel(8), 0x123456u);
    EXPECT_TRUE(WindowShows(BackBuffer()));
}

// A vertex buffer's device storage holds many fills one after another; a
// frame of more draws than it holds goes on in the next storage part way,
// and the storages are filled in turn. Every draw must still read the
// vertices sent for it, in this frame and the next.
TEST_P(FrameRecordingTest, EveryDrawReadsItsOwnVerticesHoweverManyAFrameHolds)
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
        Clear(0xFF000000);
        for (int pass = 0; pass < kPasses; ++pass)
            for (int x = 0; x < kSide; ++x)
                DrawColumns(x, x + 1, tint(pass + frame, x));
        device->Present();
        for (int x = 0; x < kSide; ++x)
            EXPECT_EQ(Pixel(x), tint(kPasses - 1 + frame, x) & 0xFFFFFF) << "column " << x;
    }
}

// The window shows the picture the back buffer gives when read, the right
// way up, viewport, clipping and scale and all, whichever way the frame
// took to it.
TEST_P(FrameRecordingTest, TheWindowShowsThePictureTheBackBufferHolds)
{
    SetTexel(kWhite);
    Frame(kWhite); // drawn as it goes: the texel changed while it was recorded
    auto frame = [&] {
        Clear(0xFF000000);
        DrawRect(0, 0, 8, 4, 0xFFFF0000);          // top left
        DrawRect(20, 24, kSide, kSide, 0xFF00FF00); // bottom right
        // Near the top, right half.
        device->SetViewport(kSide / 2, 2, kSide / 2, 6);
        device->Clear(0xFF0000FF, false);
        // Clipped as the engine clips: a viewport and a projection of the
        // same rectangle. The quad reaches out of it on every side.
        device->SetViewport(4, 10, 12, 8);
        device->SetProjection(Matrix4::Orthographic(4, 16, 10, 18, 0, 1));
        DrawRect(0, 8, 20, 24, 0xFFFFFF00);
        device->SetViewport(0, 0, kSide, kSide);
        device->SetProjection(Projection());
        device->Present();
    };
    frame();
    const std::vector<uint32_t> shownFirst = WindowPixels();
    frame(); // the same again: shown, not drawn
    EXPECT_EQ(device->GetRepeatedFrameCount(), 1u);
    const std::vector<uint32_t> shownAgain = WindowPixels();
    const std::vector<uint32_t> back = BackBuffer();
    ASSERT_EQ(back.size(), size_t(kSide) * kSide);
    EXPECT_EQ(back[1 * kSide + 2], 0xFF0000u);
    EXPECT_EQ(back[30 * kSide + 30], 0x00FF00u);
    EXPECT_EQ(back[3 * kSide + 20], 0x0000FFu);
    EXPECT_EQ(back[20 * kSide + 4], kBlack);
    EXPECT_EQ(back[10 * kSide + 4], 0xFFFF00u);
    EXPECT_EQ(back[17 * kSide + 15], 0xFFFF00u);
    EXPECT_EQ(back[9 * kSide + 4], kBlack);
    EXPECT_EQ(back[10 * kSide + 16], kBlack);
    EXPECT_EQ(back[18 * kSide + 8], kBlack);
    EXPECT_TRUE(Shows(shownFirst, back));
    EXPECT_TRUE(Shows(shownAgain, back));
}

// Blending with the target's alpha needs the back buffer's alpha, which a
// window need not keep: the window still shows the back buffer's picture.
TEST_P(FrameRecordingTest, AFrameBlendingWithTheTargetsAlphaShowsThePictureTheBackBufferHolds)
{
    SetTexel(kWhite);
    Frame(kWhite);
    for (int frame = 0; frame < 2; ++frame) {
        device->SetBlendFactors(BlendFactor::One, BlendFactor::Zero);
        Clear(0x00FFFFFF); // white, alpha 0
        // Where the target's alpha is 0 the target stays; elsewhere red.
        device->SetBlendFactors(BlendFactor::TargetAlpha, BlendFactor::InverseTargetAlpha);
        DrawColumns(0, kSide / 2, 0xFFFF0000);
        device->Present();
    }
    const std::vector<uint32_t> back = BackBuffer();
    ASSERT_EQ(back.size(), size_t(kSide) * kSide);
    EXPECT_EQ(back[kSide / 2 * kSide + 8], 0xFFFFFFu);
    EXPECT_TRUE(WindowShows(back));
}

// A frame drawn over the last one sees it as it was shown, though what the
// last one used changed in between, or the back buffer served as a render
// target's neighbour meanwhile.
TEST_P(FrameRecordingTest, AFrameDrawnOverTheLastSeesItAsItWasShown)
{
    struct Case {
        const char* between;
        std::function<void()> apply;
        // How the whole frame draws its red after the clear; by default the
        // whole quad.
        std::function<void()> draw;
    };
    std::unique_ptr<platform::GpuTexture> target =
        device->CreateRenderTarget(kSide, kSide, platform::PixelFormat::A8R8G8B8);
    ASSERT_TRUE(target);
    const Case cases[] = {
        {"a texel uploaded", [this] { SetTexel(0xFF00FF00); }, nullptr},
        {"a texel written through a lock", [this] { LockAndWriteTexel(0xFF00FF00); }, nullptr},
        {"indices that draw nothing", [this] { SetIndices(kNothing); }, nullptr},
        // The red half through the first of two index buffers.
        {"the first of two index buffers drawing nothing", [this] { SetIndices(kNothing); },
         [this] {
             DrawColumns(kSide / 2, kSide, kWhite);
             device->SetIndexBuffer(OtherIndices());
             DrawColumns(0, kSide / 2, kWhite);
         }},
        // A scene drawn on a render target, then the screen again, as the
        // engine begins and ends its scenes; the back buffer is not cleared.
        {"a scene on a render target",
         [&] {
             ASSERT_TRUE(device->SetRenderTarget(target.get(), nullptr));
             device->Clear(0xFF00FF00, false);
             ASSERT_TRUE(device->SetRenderTarget(nullptr, nullptr));
         },
         nullptr},
        {"nothing", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.between);
        StartAgain();
        // A whole frame, shown and recorded; it leaves no index buffer
        // bound, so that only the shown frame reads the indices.
        Clear(0xFF000000);
        if (c.draw)
            c.draw();
        else
            DrawColumns(0, kSide, kWhite);
        device->SetIndexBuffer(nullptr);
        device->Present();
        c.apply();
        device->SetIndexBuffer(indices.get());
        // The left half only: the right one keeps the last frame's red.
        device->SetViewport(0, 0, kSide / 2, kSide);
        Clear(0xFF000000);
        device->SetViewport(0, 0, kSide, kSide);
        device->Present();
        ExpectPicture(kBlack, kRed);
    }
}

// A reset makes the back buffer again: nothing shown before it is in there,
// so no frame after it repeats one from before.
TEST_P(FrameRecordingTest, NoFrameAfterAResetRepeatsOneFromBefore)
{
    vertices.reset();
    indices.reset();
    // From the state a reset leaves, frames that only clear: the same calls
    // before and after the next reset.
    ASSERT_TRUE(device->Reset(settings));
    auto frame = [&] {
        Clear(0xFF0000FF);
        device->Present();
    };
    frame();
    frame();
    const uint64_t repeated = device->GetRepeatedFrameCount();
    EXPECT_EQ(repeated, 1u);
    ASSERT_TRUE(device->Reset(settings));
    frame();
    EXPECT_EQ(device->GetRepeatedFrameCount(), repeated);
    ExpectPicture(0x0000FF, 0x0000FF);
}

INSTANTIATE_TEST_SUITE_P(Configurations, FrameRecordingTest, ::testing::ValuesIn(kConfigurations),
                         [](const ::testing::TestParamInfo<Configuration>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

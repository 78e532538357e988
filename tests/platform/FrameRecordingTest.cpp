// Frames drawn into the back buffer are recorded and run at Present; a frame
// the same as the one shown before is shown again without being drawn. Any
// change that would change the picture makes the frame drawn.
#include "platform/GlGraphicsDevice.h"
#include "platform/GpuBuffer.h"
#include "platform/GpuTexture.h"
#include "platform/GpuVertex.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using platform::GlGraphicsDevice;

class FrameRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WindowSettings windowSettings;
        windowSettings.width = settings.width = 32;
        windowSettings.height = settings.height = 32;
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
        indices = device->CreateIndexBuffer(12);
        texture = device->CreateTexture(1, 1, platform::PixelFormat::A8R8G8B8, 1);
        auto* index = static_cast<uint16_t*>(indices->Lock());
        const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
        std::copy(quad, quad + 6, index);
        indices->Unlock(12);
        SetTexel(0xFFFF0000);
        // A texture that changed makes the next frame drawn, and no frame
        // after it is compared with that one.
        Frame(0xFFFFFFFF);
    }

    void SetTexel(uint32_t argb) { ASSERT_TRUE(texture->Upload(&argb)); }

    // One frame as the engine draws it: clear, then a textured quad over the
    // whole back buffer, tinted by the vertex colour; then shown.
    void Frame(uint32_t tint)
    {
        DrawQuad(tint);
        device->SetTexture(0, texture.get());
        device->Finish();
        device->Present();
    }

    // The quad with whatever texture is bound.
    void DrawQuad(uint32_t tint)
    {
        auto* v = static_cast<platform::GpuVertex*>(vertices->Lock());
        const float w = 32.0f, h = 32.0f;
        const float xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i)
            v[i] = platform::GpuVertex{xs[i], ys[i], 0.0f, tint, xs[i] / w, ys[i] / h, 0, 0};
        vertices->Unlock(4 * sizeof(platform::GpuVertex));
        device->Clear(0xFF000000, false);
        device->SetProjection(platform::Matrix4::Orthographic(0, w, 0, h, 0, 1));
        device->SetBlendFactors(platform::BlendFactor::SourceAlpha,
                                platform::BlendFactor::InverseSourceAlpha);
        device->SetVertexBuffer(vertices.get());
        device->SetIndexBuffer(indices.get());
        device->Draw(platform::Primitive::IndexedQuads, 1);
    }

    uint32_t Corner()
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(device->ReadBackBuffer(pixels, width, height));
        return pixels.empty() ? 0 : pixels.back() & 0xFFFFFF;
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
    Frame(0xFFFFFFFF);
    Frame(0xFFFFFFFF);
    Frame(0xFFFFFFFF);
    EXPECT_EQ(device->GetRepeatedFrameCount(), 2u);
    EXPECT_EQ(Corner(), 0xFF0000u);
}

TEST_F(FrameRecordingTest, EveryChangeOfThePictureIsDrawn)
{
    Frame(0xFFFFFFFF);
    Frame(0xFFFFFFFF);
    ASSERT_EQ(device->GetRepeatedFrameCount(), 1u);

    // The same calls on a texture whose contents changed between frames.
    SetTexel(0xFF00FF00);
    Frame(0xFFFFFFFF);
    EXPECT_EQ(device->GetRepeatedFrameCount(), 1u);
    EXPECT_EQ(Corner(), 0x00FF00u);

    // Other vertices: a half tint of the green.
    Frame(0xFFFFFFFF);
    Frame(0xFF808080);
    EXPECT_EQ(Corner(), 0x008000u);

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
    Frame(0xFFFFFFFF); // after the upload: drawn, compared with nothing
    auto frame = [&](platform::GpuTexture* next) {
        DrawQuad(0xFFFFFFFF);
        device->SetTexture(0, next);
        device->Finish();
        device->Present();
    };
    frame(blue.get()); // starts from red
    frame(texture.get()); // starts from blue
    frame(texture.get()); // starts from red: the same calls as the last
    EXPECT_EQ(device->GetRepeatedFrameCount(), 0u);
    EXPECT_EQ(Corner(), 0xFF0000u);
}

TEST_F(FrameRecordingTest, ReadingTheBackBufferMidFrameSeesWhatWasDrawnSoFar)
{
    Frame(0xFFFFFFFF);
    device->Clear(0xFF123456, false);
    EXPECT_EQ(Corner(), 0x123456u);
    device->Present();
    EXPECT_EQ(Corner(), 0x123456u);
}

} // namespace

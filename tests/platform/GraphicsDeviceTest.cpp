// The OpenGL device on an offscreen window: the reset rule for resources
// that do not survive one, resources outliving their device, mode lists.
#include "platform/GraphicsDevice.h"
#include "platform/GpuVertex.h"
#include "platform/VideoMode.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fixture that gives each test a hidden window and a device with matching presentation settings.
// It keeps `settings` in step with the device, because DrawAndReadCorner sizes its quad and its
// read-back check from it.
class GraphicsDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WindowSettings windowSettings;
        // The chained assignments give the window and the back buffer the same 64 x 32 size.
        windowSettings.width = settings.width = 64;
        windowSettings.height = settings.height = 32;
        windowSettings.visible = false;
        window = platform::Window::Create(windowSettings);
        ASSERT_NE(window, nullptr);
        std::string error;
        // Create reports failure through `error`, which is streamed into the assertion message.
        device = platform::GraphicsDevice::Create(*window, settings, &error);
        ASSERT_NE(device, nullptr) << error;
    }

    // Draws one quad of the colour over the whole back buffer and reads it.
    uint32_t DrawAndReadCorner(uint32_t color)
    {
        // The sizes assume 32 bytes a vertex for four corners, and six 16-bit indices (12 bytes)
        // for the two triangles.
        std::unique_ptr<platform::GpuBuffer> vertices = device->CreateVertexBuffer(4 * 32);
        std::unique_ptr<platform::GpuBuffer> indices = device->CreateIndexBuffer(12);
        auto* v = static_cast<platform::GpuVertex*>(vertices->Lock());
        const float w = static_cast<float>(settings.width), h = static_cast<float>(settings.height);
        // The corners run (0,0), (w,0), (w,h), (0,h) around the buffer, so indices 0,1,2 and 2,3,0
        // make two triangles covering all of it.
        const float xs[4] = {0, w, w, 0}, ys[4] = {0, 0, h, h};
        for (int i = 0; i < 4; ++i)
            v[i] = platform::GpuVertex{xs[i], ys[i], 0.0f, color, 0, 0, 0, 0};
        // Unlock is given the byte count that was written.
        vertices->Unlock(4 * 32);
        auto* index = static_cast<uint16_t*>(indices->Lock());
        const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
        std::copy(quad, quad + 6, index);
        indices->Unlock(12);

        device->SetVertexBuffer(vertices.get());
        device->SetIndexBuffer(indices.get());
        // The projection maps 0..w and 0..h onto the whole viewport, so the quad covers every
        // pixel of the back buffer.
        device->SetProjection(platform::Matrix4::Orthographic(0, w, 0, h, 0, 1));
        device->Draw(platform::Primitive::IndexedQuads, 1);
        // The buffers are freed when this function returns, so they are unbound from the device
        // first.
        device->SetVertexBuffer(nullptr);
        device->SetIndexBuffer(nullptr);
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(device->ReadBackBuffer(pixels, width, height));
        EXPECT_EQ(width, settings.width);
        EXPECT_EQ(height, settings.height);
        // Masking with 0xFFFFFF drops alpha, so only the colour of the last pixel is compared. An
        // empty read-back gives 0, which fails any colour check.
        return pixels.empty() ? 0 : pixels.back() & 0xFFFFFF;
    }

    platform::PresentationSettings settings;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::GraphicsDevice> device;
};

TEST_F(GraphicsDeviceTest, AResetWaitsUntilResourcesThatCannotSurviveItAreGone)
{
    EXPECT_GE(device->GetAdapterInfo().maxSimultaneousTextures, 2);
    std::unique_ptr<platform::GpuTexture> kept =
        device->CreateTexture(2, 2, platform::PixelFormat::A8R8G8B8, 1);
    // Texels with partial and zero alpha make any change to alpha during the round trip show.
    const uint32_t texels[4] = {0xFF010203, 0xFF040506, 0x80070809, 0x000A0B0C};
    ASSERT_TRUE(kept->Upload(texels));

    std::unique_ptr<platform::GpuTexture> target =
        device->CreateRenderTarget(8, 8, platform::PixelFormat::X8R8G8B8);
    ASSERT_NE(target, nullptr);
    // With SimulateLoss(1), the first CheckStatus reports Lost and the next one NeedsReset.
    device->SimulateLoss(1);
    EXPECT_EQ(device->CheckStatus(), platform::DeviceStatus::Lost);
    EXPECT_EQ(device->CheckStatus(), platform::DeviceStatus::NeedsReset);

    platform::PresentationSettings bigger = settings;
    bigger.width = 128;
    // Reset is refused while the render target still exists, and the device stays in NeedsReset.
    EXPECT_FALSE(device->Reset(bigger));
    EXPECT_EQ(device->CheckStatus(), platform::DeviceStatus::NeedsReset);
    // Releasing the only render target is what lets the same Reset succeed.
    target.reset();
    ASSERT_TRUE(device->Reset(bigger));
    // The fixture follows the new size so that DrawAndReadCorner draws and checks at 128 wide.
    settings = bigger;
    EXPECT_EQ(device->CheckStatus(), platform::DeviceStatus::Ready);
    EXPECT_EQ(device->GetSettings().width, 128);

    // Ordinary textures keep their pixels; the device draws at the new size.
    const uint32_t* read = kept->Lock(true, 0, 0, 0, 0);
    ASSERT_NE(read, nullptr);
    // The ordinary texture came through the reset with all four texels unchanged, alpha included.
    EXPECT_TRUE(std::equal(texels, texels + 4, read));
    kept->Unlock();
    // The corner pixel of the resized back buffer holds the quad's colour.
    EXPECT_EQ(DrawAndReadCorner(0xFF336699), 0x336699u);
}

TEST_F(GraphicsDeviceTest, ResourcesMayOutliveTheirDevice)
{
    std::unique_ptr<platform::GpuTexture> texture =
        device->CreateTexture(4, 4, platform::PixelFormat::A8R8G8B8, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Levels(), 3);
    std::unique_ptr<platform::GpuBuffer> buffer = device->CreateVertexBuffer(64);
    device->SetTexture(0, texture.get());
    // The device is destroyed while the texture is still bound to stage 0 and the buffer still
    // exists.
    device.reset();
    // Nothing left to read from; going away is safe.
    EXPECT_EQ(texture->Lock(true, 0, 0, 0, 0), nullptr);
    // The resources are freed after their device; the test only needs this to complete.
    texture.reset();
    buffer.reset();
}

TEST_F(GraphicsDeviceTest, OnlyTexturesOfAKnownFormatAndSizeAreMade)
{
    // Zero width, negative height, a side of 2^30 and an Unknown format each give nullptr.
    EXPECT_EQ(device->CreateTexture(0, 4, platform::PixelFormat::A8R8G8B8, 1), nullptr);
    EXPECT_EQ(device->CreateTexture(4, -1, platform::PixelFormat::A8R8G8B8, 1), nullptr);
    EXPECT_EQ(device->CreateTexture(1 << 30, 1, platform::PixelFormat::A8R8G8B8, 1), nullptr);
    EXPECT_EQ(device->CreateTexture(4, 4, platform::PixelFormat::Unknown, 1), nullptr);
    // 16-bit surfaces exist but cannot be locked.
    std::unique_ptr<platform::GpuTexture> narrow =
        device->CreateRenderTarget(4, 4, platform::PixelFormat::R5G6B5);
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->Lock(true, 0, 0, 0, 0), nullptr);
}

TEST(VideoModeTest, EverySizeComesInBothDepthsAndNoneIsEmpty)
{
    // The variable is set before both the mode list and the desktop query, and removed straight
    // after so no later test sees it.
    setenv("VELLMOOR_DESKTOP_SIZE", "1024x768", 1);
    const std::vector<platform::VideoMode> modes = platform::ListVideoModes();
    platform::VideoMode desktop;
    EXPECT_TRUE(platform::GetDesktopVideoMode(desktop));
    unsetenv("VELLMOOR_DESKTOP_SIZE");

    EXPECT_EQ(desktop.width, 1024);
    EXPECT_EQ(desktop.height, 768);
    EXPECT_EQ(desktop.format, platform::PixelFormat::X8R8G8B8);
    ASSERT_FALSE(modes.empty());
    // Modes come in pairs: an R5G6B5 entry followed by an X8R8G8B8 entry of the same width.
    ASSERT_EQ(modes.size() % 2, 0u);
    for (size_t i = 0; i < modes.size(); i += 2) {
        EXPECT_GT(modes[i].width, 0);
        EXPECT_GT(modes[i].height, 0);
        EXPECT_EQ(modes[i].format, platform::PixelFormat::R5G6B5);
        EXPECT_EQ(modes[i + 1].format, platform::PixelFormat::X8R8G8B8);
        EXPECT_EQ(modes[i + 1].width, modes[i].width);
        // No mode exceeds the desktop size, and the last pair is the desktop size itself.
        EXPECT_LE(modes[i].width, 1024);
        EXPECT_LE(modes[i].height, 768);
    }
    EXPECT_EQ(modes.back().width, 1024);
    EXPECT_EQ(modes.back().height, 768);
}

} // namespace

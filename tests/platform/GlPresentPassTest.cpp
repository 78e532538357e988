// Showing the back buffer: every pixel lands where it belongs, rows flipped
// (row 0 of the back buffer is the picture's top, the window counts rows
// from the bottom), and nothing blended into what was there.
#include "platform/GlPresentPass.h"
#include "platform/GraphicsDevice.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(GlPresentPassTest, TheShownPictureIsTheBackBufferFlippedPixelForPixel)
{
    constexpr int kWidth = 5, kHeight = 3;
    platform::WindowSettings windowSettings;
    windowSettings.width = 64;
    windowSettings.height = 64;
    windowSettings.visible = false;
    std::unique_ptr<platform::Window> window = platform::Window::Create(windowSettings);
    ASSERT_NE(window, nullptr);
    platform::PresentationSettings settings;
    settings.width = settings.height = 64;
    std::string error;
    // The device makes the GL context current.
    std::unique_ptr<platform::GraphicsDevice> device =
        platform::GraphicsDevice::Create(*window, settings, &error);
    ASSERT_NE(device, nullptr) << error;

    platform::GlPresentPass pass;
    ASSERT_TRUE(pass.Build(&error)) << error;

    // RGBA bytes, half of them with partial alpha: a blend would show.
    std::vector<uint32_t> picture(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i)
        picture[i] = 0x40000000u * uint32_t(i % 4) + 0x00010203u * uint32_t(i * 13 % 64);
    GLuint textures[2];
    glGenTextures(2, textures);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);

    pass.Draw(textures[0], false);

    std::vector<uint32_t> shown(kWidth * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(shown[y * kWidth + x], picture[(kHeight - 1 - y) * kWidth + x])
                << "window row " << y << ", column " << x;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
    pass.Release();
}

} // namespace

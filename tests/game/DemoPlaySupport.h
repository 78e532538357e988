#pragma once

// What the tests that play the demo in data/ headless do alike: ask which
// screen is on top and keep a frame as a PNG for a person to look at.

#include "tests/game/RunningGameSupport.h"

#include "game/screens/Screen.h"
#include "game/screens/ScreenStack.h"
#include "platform/GraphicsDevice.h"

#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

class DemoPlayTest : public RunningGameTest {
protected:
    gf::Screen* Top() { return application->getMainScreenStack()->Top(); }

    std::string TopScreen()
    {
        gf::Screen* top = Top();
        return top ? top->GetName() : "none";
    }

    // The frame drawn last as a PNG in the test's temporary folder. False
    // when the frame could not be read back (nothing is written then).
    bool SaveFrame(const std::string& name)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height))
            return false;
        std::vector<uint8_t> rgba(pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgba[i * 4] = static_cast<uint8_t>(pixels[i] >> 16);
            rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
            rgba[i * 4 + 3] = 255;
        }
        const std::string path = ::testing::TempDir() + name;
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
        return true;
    }
};

} // namespace gametest

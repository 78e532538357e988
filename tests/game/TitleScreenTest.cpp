// The demo game's title screen, drawn headless from the game's own data and
// compared with the expected picture (tests/game/expected/title_screen.png,
// the frame averaged over blocks of 8 x 8 pixels).

#include "tests/game/RunningGameSupport.h"

#include "platform/GraphicsDevice.h"
#include "platform/Image.h"
#include "platform/ImageCodec.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <vector>

namespace gametest {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBlock = 8;
// Per channel, on block averages: JPEG decoding and blending round, nothing
// more.
constexpr int kTolerance = 6;

// Block averages of an ARGB frame, as RGBA bytes.
std::vector<uint8_t> Averages(const std::vector<uint32_t>& pixels)
{
    const int w = kWidth / kBlock, h = kHeight / kBlock;
    std::vector<uint8_t> out(static_cast<size_t>(w * h * 4));
    for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
            int sum[3] = {0, 0, 0};
            for (int y = 0; y < kBlock; ++y) {
                for (int x = 0; x < kBlock; ++x) {
                    const uint32_t p = pixels[(by * kBlock + y) * kWidth + bx * kBlock + x];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            uint8_t* o = &out[static_cast<size_t>((by * w + bx) * 4)];
            for (int c = 0; c < 3; ++c)
                o[c] = static_cast<uint8_t>(sum[c] / (kBlock * kBlock));
            o[3] = 255;
        }
    }
    return out;
}

class TitleScreenTest : public RunningGameTest {};

TEST_F(TitleScreenTest, TheTitleScreenLooksAsExpected)
{
    RunIsolated([&] {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        EXPECT_EQ(application->wf::ApplicationBase::GetName(), "Vellmoor") << "the window title";
        // A key skips the intro movie in the first frame; then a second of
        // the title in steps of a tenth: the fade-in is over.
        PushKey(platform::MessageType::KeyDown, ENGINE_KEY_SPACE);
        RunFrames(10, [&](int) { clock.Advance(100); });

        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        const std::vector<uint8_t> actual = Averages(pixels);
        const int w = kWidth / kBlock, h = kHeight / kBlock;

        // For a person to look at: the frame, and what the test compares.
        EXPECT_TRUE(SaveFrame("vellmoor_title_frame.png"));
        const std::string actualPath = ::testing::TempDir() + "vellmoor_title_screen.png";
        stbi_write_png(actualPath.c_str(), w, h, 4, actual.data(), w * 4);
        const std::string expectedPath =
            std::string(VELLMOOR_SOURCE_DIR) + "/tests/game/expected/title_screen.png";
        const std::string bytes = testfiles::ReadFile(expectedPath);
        platform::Image expected;
        ASSERT_TRUE(platform::DecodeImage(bytes.data(), bytes.size(), expected))
            << "no expected picture at " << expectedPath << "; this frame is at " << actualPath;
        ASSERT_EQ(expected.width, w);
        ASSERT_EQ(expected.height, h);

        int differing = 0;
        for (int i = 0; i < w * h; ++i) {
            const uint32_t e = expected.pixels[static_cast<size_t>(i)];
            const int channels[3] = {static_cast<int>((e >> 16) & 0xFF),
                                     static_cast<int>((e >> 8) & 0xFF),
                                     static_cast<int>(e & 0xFF)};
            for (int c = 0; c < 3; ++c) {
                if (std::abs(channels[c] - actual[static_cast<size_t>(i * 4 + c)]) > kTolerance) {
                    ++differing;
                    break;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "blocks differ from " << expectedPath << "; this frame is at "
                                << actualPath;
    });
}

} // namespace
} // namespace gametest

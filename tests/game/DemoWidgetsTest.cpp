// The game's widgets in the demo, played headless: the ending's button
// answers the real mouse through the application's hover tracking and its
// words breathe; the menu's buttons swell when clicked and answer keys.

#include "tests/game/RunningGameSupport.h"

#include "game/CGUIEffectsManager.h"
#include "game/GUIEffectInstance.h"
#include "game/Screen.h"
#include "game/ScreenStack.h"
#include "game/SimpleButton.h"
#include "platform/GraphicsDevice.h"

#include <stb_image_write.h>

#include <string>
#include <vector>

namespace gametest {
namespace {

using platform::MessageType;

class DemoWidgetsTest : public RunningGameTest {
protected:
    std::string TopScreen()
    {
        gf::Screen* top = application->getMainScreenStack()->Top();
        return top ? top->GetName() : "none";
    }

    void StartAtTheEnding()
    {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        ASSERT_TRUE(RunLua("ChangeScreen(EndScreen())"));
    }

    SimpleButton* LeaveButton()
    {
        gf::Screen* top = application->getMainScreenStack()->Top();
        return top ? dynamic_cast<SimpleButton*>(top->GetChildByName("btnLeave", true)) : nullptr;
    }

    // The frame as a PNG for a person to look at.
    void SaveFrame(const std::string& name)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        std::vector<uint8_t> rgba(pixels.size() * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgba[i * 4] = static_cast<uint8_t>(pixels[i] >> 16);
            rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
            rgba[i * 4 + 3] = 255;
        }
        const std::string path = ::testing::TempDir() + name;
        stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    }
};

TEST_F(DemoWidgetsTest, TheLeaveButtonGlowsUnderTheMouseAndAClickOnItLeaves)
{
    RunIsolated([&] {
        StartAtTheEnding();
        std::vector<int> frames;
        // Tenths of a second: the fade-in, a hover, a press, a release.
        ph::Pointer<FrameDriver> driver(new FrameDriver);
        driver->Release();
        driver->lastFrame = 40;
        driver->onFrame = [&](int frame) {
            clock.Advance(100);
            SimpleButton* button = LeaveButton();
            if (!button)
                return;
            frames.push_back(button->GetCurrentFrame());
            if (frame == 12)
                PushMouse(MessageType::MouseMove, 512, 570);
            if (frame == 16) {
                SaveFrame("vellmoor_ending_hover.png");
                PushMouse(MessageType::ButtonDown, 512, 570, platform::kButtonLeft);
            }
            if (frame == 20)
                PushMouse(MessageType::ButtonUp, 512, 570, platform::kButtonLeft);
        };
        application->Add(driver.Get());
        application->Run();
        {
            ph::AutoreleasePool pool;
            application->Remove(driver.Get());
        }
        EXPECT_EQ(frames.at(10), 0) << "normal";
        EXPECT_EQ(frames.at(15), 1) << "the hover glow";
        EXPECT_EQ(frames.at(19), 2) << "pressed";
        EXPECT_LT(frames.size(), 25u) << "the click left the game";
        EXPECT_GT(CGUIEffectsManager::Instance()->GetInstanceCount(), 0u) << "the words breathe";
    });
}

TEST_F(DemoWidgetsTest, TheMenuButtonsSwellWhenClickedAndEscapeGoesBack)
{
    RunIsolated([&] {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        ASSERT_TRUE(RunLua("ChangeScreen(MenuScreen())"));
        RunFrames(10, [&](int) { clock.Advance(100); });
        ASSERT_EQ(TopScreen(), "menu");
        std::string swelling;
        // "Back to the title" is centred at (512, 360).
        RunFrames(3, [&](int frame) {
            clock.Advance(50);
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, 512, 360);
                PushMouse(MessageType::ButtonDown, 512, 360, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 512, 360, platform::kButtonLeft);
            }
            if (frame == 3) {
                CGUIEffectsManager* effects = CGUIEffectsManager::Instance();
                for (size_t i = 0; i < effects->GetInstanceCount(); ++i)
                    swelling += effects->GetInstance(i)->GetTarget()->GetName();
            }
        });
        EXPECT_EQ(swelling, "btnBack");
        EXPECT_EQ(TopScreen(), "title");

        ASSERT_TRUE(RunLua("ChangeScreen(MenuScreen())"));
        RunFrames(12, [&](int frame) {
            clock.Advance(100);
            if (frame == 10)
                PushKey(MessageType::KeyDown, ENGINE_KEY_ESCAPE);
        });
        EXPECT_EQ(TopScreen(), "title") << "Escape goes back instead of leaving the game";
    });
}

} // namespace
} // namespace gametest

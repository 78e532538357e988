// The game's widgets in the demo, played headless: the ending's button
// answers the real mouse through the application's hover tracking and its
// words breathe; the menu's heading swells as it opens.

#include "tests/game/DemoPlaySupport.h"

#include "game/effects/CGUIEffectsManager.h"
#include "game/effects/GUIEffectInstance.h"
#include "game/widgets/SimpleButton.h"

#include <algorithm>
#include <string>
#include <vector>

namespace gametest {
namespace {

using platform::MessageType;

class DemoWidgetsTest : public DemoPlayTest {
protected:
    void StartAtTheEnding()
    {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        ASSERT_TRUE(RunLua("ChangeScreen(EndScreen())"));
    }

    SimpleButton* LeaveButton()
    {
        gf::Screen* top = Top();
        return top ? dynamic_cast<SimpleButton*>(top->GetChildByName("btnLeave", true)) : nullptr;
    }
};

TEST_F(DemoWidgetsTest, TheLeaveButtonGlowsUnderTheMouseAndAClickOnItLeaves)
{
    RunIsolated([&] {
        StartAtTheEnding();
        std::vector<int> frames;
        // Tenths of a second: the fade-in, a hover, a press, a release.
        apptest::RunUntilLoopEnds(*application, 40, [&](int frame) {
            clock.Advance(100);
            SimpleButton* button = LeaveButton();
            if (!button)
                return;
            frames.push_back(button->GetCurrentFrame());
            if (frame == 12)
                PushMouse(MessageType::MouseMove, 512, 570);
            if (frame == 16) {
                EXPECT_TRUE(SaveFrame("vellmoor_ending_hover.png"));
                PushMouse(MessageType::ButtonDown, 512, 570, platform::kButtonLeft);
            }
            if (frame == 20)
                PushMouse(MessageType::ButtonUp, 512, 570, platform::kButtonLeft);
        });
        EXPECT_EQ(frames.at(10), 0) << "normal";
        EXPECT_EQ(frames.at(15), 1) << "the hover glow";
        EXPECT_EQ(frames.at(19), 2) << "pressed";
        EXPECT_LT(frames.size(), 25u) << "the click left the game";
        EXPECT_GT(CGUIEffectsManager::Instance()->GetInstanceCount(), 0u) << "the words breathe";
    });
}

TEST_F(DemoWidgetsTest, TheMenuHeadingSwellsAsTheMenuOpensOverItsPanel)
{
    RunIsolated([&] {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        ASSERT_TRUE(RunLua("ChangeScreen(MenuScreen())"));
        gf::Screen* menu = application->getMainScreenStack()->Top();
        ASSERT_EQ(TopScreen(), "menu");
        auto* heading = dynamic_cast<VantryGUIElement*>(menu->GetChildByName("lblHeading", true));
        ASSERT_NE(heading, nullptr);
        ASSERT_NE(menu->GetChildByName("pnlCard", true), nullptr);
        float largest = 0;
        // Two fading swells of 0.4 s: 1.1 at the first peak.
        RunFrames(20, [&](int) {
            clock.Advance(50);
            largest = std::max(largest, heading->GetScaleX());
        });
        EXPECT_NEAR(largest, 1.1f, 0.02f);
        EXPECT_FLOAT_EQ(heading->GetScaleX(), 1.0f) << "over, back at its own scale";
        EXPECT_EQ(CGUIEffectsManager::Instance()->GetInstanceCount(), 0u);
    });
}

} // namespace
} // namespace gametest

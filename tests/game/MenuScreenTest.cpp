// The demo's menu, played headless from data/: reached from the title with
// M, its buttons and volume sliders made of the framework's widgets, its
// music and button sounds played through the audio manager.

#include "tests/game/DemoPlaySupport.h"

#include "framework/media/AudioManager.h"
#include "framework/media/AudioTrack.h"
#include "framework/widgets/Button.h"

#include <string>
#include <vector>

namespace gametest {
namespace {

using platform::MessageType;

constexpr int kKeyM = 0x4D;

class MenuScreenTest : public DemoPlayTest {
protected:
    // Starts the demo and opens the menu from the title; the fades are over.
    void OpenMenu()
    {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        // A key skips the intro movie; M waits until it has faded out.
        PushKey(MessageType::KeyDown, ENGINE_KEY_SPACE);
        RunFrames(16, [&](int frame) {
            clock.Advance(100);
            if (frame == 4)
                PushKey(MessageType::KeyDown, kKeyM);
        });
        ASSERT_EQ(TopScreen(), "menu");
    }

    static wf::AudioManager* Audio() { return wf::AudioManager::Instance(); }
};

TEST_F(MenuScreenTest, TheMenuPlaysItsMusicAndTheSliderSetsTheMusicVolume)
{
    RunIsolated([&] {
        OpenMenu();
        EXPECT_TRUE(SaveFrame("vellmoor_menu_frame.png"));
        EXPECT_TRUE(Audio()->IsMusicPlaying("menu_theme"));
        EXPECT_NE(Audio()->FindSound("button_click"), nullptr);
        EXPECT_EQ(Audio()->GetMusicVolume(), 1.0f);

        // The music slider spans x 362 to 662 at y 470 to 502, its knob (32
        // wide) at the right end: drag it to the middle, then to the left.
        RunFrames(8, [&](int frame) {
            clock.Advance(20);
            switch (frame) {
            case 1:
                PushMouse(MessageType::MouseMove, 646, 486);
                PushMouse(MessageType::ButtonDown, 646, 486, platform::kButtonLeft);
                events.held.insert(ENGINE_KEY_LBUTTON);
                break;
            case 3: PushMouse(MessageType::MouseMove, 512, 486); break;
            case 5:
                EXPECT_FLOAT_EQ(Audio()->GetMusicVolume(), 0.5f);
                PushMouse(MessageType::MouseMove, 300, 486);
                break;
            case 6: PushMouse(MessageType::ButtonUp, 300, 486, platform::kButtonLeft); break;
            default: break;
            }
        });
        events.held.clear();
        EXPECT_EQ(Audio()->GetMusicVolume(), 0.0f);
        EXPECT_FALSE(application->IsTrackingMouse());
        EXPECT_EQ(Audio()->GetSoundVolume(), 1.0f) << "the other slider";
    });
}

TEST_F(MenuScreenTest, PlayClickedOrReturnPressedLeadsToTheStudy)
{
    RunIsolated([&] {
        OpenMenu();
        auto* play = dynamic_cast<wf::Button*>(
            application->getMainScreenStack()->Top()->GetChildByName("btnPlay", true));
        ASSERT_NE(play, nullptr);
        ASSERT_NE(play->GetActionSound(), nullptr);
        ASSERT_NE(play->GetOverSound(), nullptr);
        EXPECT_EQ(play->GetActionSound()->GetName(), "button_click");
        EXPECT_EQ(play->GetOverSound()->GetName(), "button_over");
        // The Play button is centred at (512, 280).
        RunFrames(3, [&](int frame) {
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, 512, 280);
                PushMouse(MessageType::ButtonDown, 512, 280, platform::kButtonLeft);
                PushMouse(MessageType::ButtonUp, 512, 280, platform::kButtonLeft);
            }
        });
        EXPECT_EQ(TopScreen(), "study");
    });
    RunIsolated([&] {
        OpenMenu();
        RunFrames(3, [&](int frame) {
            if (frame == 1)
                PushKey(MessageType::KeyDown, ENGINE_KEY_ENTER);
        });
        EXPECT_EQ(TopScreen(), "study");
    });
}

} // namespace
} // namespace gametest

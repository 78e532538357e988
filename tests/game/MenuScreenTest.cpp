// The demo's menu, played headless from data/: reached from the title with
// M, its buttons and volume sliders made of the framework's widgets, its
// music and button sounds played through the audio manager.

#include "tests/game/DemoPlaySupport.h"

#include "framework/Console.h"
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

    // A key pressed and let go, with the character it types.
    void Press(int key, int character = 0)
    {
        platform::WindowMessage message = Message(MessageType::KeyDown);
        message.key = key;
        message.character = character;
        events.Push(message);
        message.type = MessageType::KeyUp;
        events.Push(message);
    }

    // Runs a second of frames.
    void Wait()
    {
        RunFrames(10, [&](int) { clock.Advance(100); });
    }

    // Runs a second of frames, the press of the key (with its character)
    // in the first of them.
    void PressAndWait(int key, int character = 0)
    {
        RunFrames(10, [&](int frame) {
            clock.Advance(100);
            if (frame == 1)
                Press(key, character);
        });
    }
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
        // Turned down to nothing, the slider still shows where it runs: its
        // groove is lighter than the card just below it.
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        ASSERT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(pixels, width, height));
        const auto green = [&](int x, int y) { return (pixels[y * width + x] >> 8) & 0xFF; };
        EXPECT_GT(green(560, 486), green(560, 505) + 20);
        EXPECT_FALSE(application->IsTrackingMouse());
        EXPECT_EQ(Audio()->GetSoundVolume(), 1.0f) << "the other slider";
    });
}

TEST_F(MenuScreenTest, TheSoundSliderTicksOncePerTenthOfTheWayNotAtEveryMove)
{
    RunIsolated([&] {
        OpenMenu();
        // The scripts' audio manager, counting the ticks it is asked for.
        ASSERT_TRUE(RunLua("ticks = 0\n"
                           "local manager = GetAudioManager\n"
                           "local counting = {}\n"
                           "function counting:PlaySound(name, loop)\n"
                           "    if name == 'slider_tick' then ticks = ticks + 1 end\n"
                           "    manager():PlaySound(name, loop)\n"
                           "end\n"
                           "GetAudioManager = function() return counting end\n"));
        // The sound slider spans x 362 to 662 at y 560 to 592, its knob at
        // the right end (value 1): dragged left in 60 steps of 4 pixels, two
        // frames apart, to x 408, value (408 - 362 - 16) / (300 - 32).
        RunFrames(125, [&](int frame) {
            clock.Advance(20);
            if (frame == 1) {
                PushMouse(MessageType::MouseMove, 646, 576);
                PushMouse(MessageType::ButtonDown, 646, 576, platform::kButtonLeft);
                events.held.insert(ENGINE_KEY_LBUTTON);
            } else if (frame <= 121 && frame % 2 == 0) {
                PushMouse(MessageType::MouseMove, 646 - 2 * (frame - 1), 576);
            } else if (frame == 123) {
                PushMouse(MessageType::ButtonUp, 406, 576, platform::kButtonLeft);
            }
        });
        events.held.clear();
        EXPECT_NEAR(Audio()->GetSoundVolume(), 30.0f / 268.0f, 0.001f);
        // One at each of the tenths 9 down to 1.
        ASSERT_TRUE(RunLua("assert(ticks == 9, 'ticks: ' .. ticks)"));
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

TEST_F(MenuScreenTest, AReturnTypedIntoTheOpenConsoleStaysInTheConsole)
{
    RunIsolated([&] {
        OpenMenu();
        wf::Console& console = wf::Console::GetMainConsole();
        PressAndWait(ENGINE_KEY_GRAVE, '`');
        ASSERT_TRUE(console.IsVisible());
        const size_t linesBefore = console.GetOutputLines().size();
        // A command the console does not know, then Return, which runs it.
        Press('H', 'h');
        Press('I', 'i');
        PressAndWait(ENGINE_KEY_ENTER, '\r');
        EXPECT_EQ(TopScreen(), "menu") << "Return pressed Play too";
        EXPECT_GT(console.GetOutputLines().size(), linesBefore) << "the console ran the line";

        // Closed again, the menu has the keys back.
        PressAndWait(ENGINE_KEY_GRAVE, '`');
        ASSERT_FALSE(console.IsVisible());
        PressAndWait(ENGINE_KEY_ESCAPE);
        EXPECT_EQ(TopScreen(), "title");
        EXPECT_TRUE(Audio()->IsMusicPlaying("menu_theme")) << "the music goes on at the title";
    });
}

TEST_F(MenuScreenTest, EscapeHeldDownGoesBackToTheTitleAndDoesNotLeaveTheGame)
{
    RunIsolated([&] {
        OpenMenu();
        platform::WindowMessage escape = Message(MessageType::KeyDown);
        escape.key = ENGINE_KEY_ESCAPE;
        escape.character = 27;
        // Down, then the keyboard's repeats for a second: the run goes on
        // for all its frames.
        RunFrames(10, [&](int frame) {
            clock.Advance(100);
            escape.repeat = frame > 1;
            events.Push(escape);
        });
        EXPECT_EQ(TopScreen(), "title");
    });
}

TEST_F(MenuScreenTest, TheMenuMusicFadesOutAsTheStudyOpens)
{
    // Straight from the menu's Play button.
    RunIsolated([&] {
        OpenMenu();
        PressAndWait(ENGINE_KEY_ENTER, '\r');
        ASSERT_EQ(TopScreen(), "study");
        Wait();
        EXPECT_FALSE(Audio()->IsMusicPlaying("menu_theme"));
    });
    // Back at the title first, then into the manor from there.
    RunIsolated([&] {
        OpenMenu();
        PressAndWait(ENGINE_KEY_ESCAPE);
        ASSERT_EQ(TopScreen(), "title");
        ASSERT_TRUE(Audio()->IsMusicPlaying("menu_theme"));
        PressAndWait(ENGINE_KEY_SPACE, ' ');
        ASSERT_EQ(TopScreen(), "study");
        Wait();
        EXPECT_FALSE(Audio()->IsMusicPlaying("menu_theme"));
    });
}

} // namespace
} // namespace gametest

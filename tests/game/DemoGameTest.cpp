// The demo game in data/, played headless: Escape leaves it, a key skips the
// intro movie, and the study's puzzle leads from the title to the ending.

#include "tests/game/RunningGameSupport.h"

#include "framework/media/MovieElement.h"
#include "game/Screen.h"
#include "game/ScreenStack.h"

#include <string>

namespace gametest {
namespace {

using platform::MessageType;

class DemoGameTest : public RunningGameTest {
protected:
    void StartDemo() { Start(std::string(VELLMOOR_SOURCE_DIR) + "/"); }

    std::string TopScreen()
    {
        gf::Screen* top = application->getMainScreenStack()->Top();
        return top ? top->GetName() : "none";
    }

    void Click(int x, int y)
    {
        PushMouse(MessageType::MouseMove, x, y);
        PushMouse(MessageType::ButtonDown, x, y, platform::kButtonLeft);
        PushMouse(MessageType::ButtonUp, x, y, platform::kButtonLeft);
    }
};

TEST_F(DemoGameTest, EscapeLeavesTheGame)
{
    RunIsolated([&] {
        StartDemo();
        ph::Pointer<FrameDriver> driver(new FrameDriver);
        driver->Release();
        driver->lastFrame = 100;
        driver->onFrame = [&](int frame) {
            clock.Advance(50);
            if (frame == 3)
                PushKey(MessageType::KeyDown, ENGINE_KEY_ESCAPE);
        };
        application->Add(driver.Get());
        application->Run();
        EXPECT_LE(driver->frames, 5) << "the run ended soon after Escape";
        ph::AutoreleasePool pool;
        application->Remove(driver.Get());
    });
}

TEST_F(DemoGameTest, ThePuzzleLeadsFromTheIntroThroughTheStudyToTheEnding)
{
    RunIsolated([&] {
        StartDemo();
        // A key skips the intro movie in the first frame.
        std::string screens = TopScreen();
        PushKey(MessageType::KeyDown, ENGINE_KEY_SPACE);
        // Tenths of a second; each step waits for the fades and tweens.
        RunFrames(70, [&](int frame) {
            clock.Advance(100);
            switch (frame) {
            case 2: screens += " " + TopScreen(); break;                 // the title
            case 4: Click(512, 400); break; // once the intro has faded out
            case 8: screens += " " + TopScreen(); Click(690, 432); break; // the door: locked
            case 12: Click(300, 600); break;                              // the chest opens
            case 22: Click(300, 520); break;                              // the key
            case 32: Click(690, 432); break;                              // the door opens
            case 50: screens += " " + TopScreen(); Click(512, 400); break; // the ending
            case 60: screens += " " + TopScreen(); break;
            default: break;
            }
        });
        EXPECT_EQ(screens, "intro title study ending title");
    });
}

TEST_F(DemoGameTest, TheIntroMovieGivesWayToTheTitleAtItsEndOrAtAClick)
{
    // Tenths of a second: without input the movie plays to its end.
    RunIsolated([&] {
        StartDemo();
        std::string screens = TopScreen();
        RunFrames(50, [&](int frame) {
            clock.Advance(100);
            if (frame == 20) {
                auto* movie = dynamic_cast<wf::MovieElement*>(
                    application->getMainScreenStack()->Top()->GetChildByName("introMovie", false));
                ASSERT_NE(movie, nullptr);
                EXPECT_TRUE(movie->IsPlaying());
                EXPECT_NEAR(movie->GetClock(), 2.0f, 0.15f);
                EXPECT_EQ(movie->GetScreenBounds().width, 1024.0f) << "the movie fills the screen";
            }
            if (frame == 30 || frame == 45)
                screens += " " + TopScreen();
        });
        EXPECT_EQ(screens, "intro intro title");
    });
    RunIsolated([&] {
        StartDemo();
        RunFrames(10, [&](int frame) {
            clock.Advance(100);
            if (frame == 5)
                Click(300, 300);
        });
        EXPECT_EQ(TopScreen(), "title");
    });
}

} // namespace
} // namespace gametest

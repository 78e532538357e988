// The demo game in data/, played headless: Escape leaves it, the intro movie
// gives way to the title, the study's puzzle leads from the title through
// the garden to the ending, and the garden's plant sways, its quilt follows
// the mouse and its pond ripples.

#include "tests/game/DemoPlaySupport.h"

#include "framework/SpriteElement.h"
#include "framework/media/AudioManager.h"
#include "framework/widgets/Cursor.h"
#include "framework/media/MovieElement.h"
#include "game/scenery/PhysCloth.h"
#include "game/scenery/PhysTree.h"
#include "game/scenery/WaterMesh.h"

#include <cmath>
#include <string>
#include <vector>

namespace gametest {
namespace {

using platform::MessageType;

class DemoGameTest : public DemoPlayTest {
protected:
    void StartDemo() { Start(std::string(VELLMOOR_SOURCE_DIR) + "/"); }

    // A child of the top screen, by name, as its class (null otherwise).
    template <class T>
    T* OnTopScreen(const char* name)
    {
        gf::Screen* top = Top();
        return top ? dynamic_cast<T*>(top->GetChildByName(name, false)) : nullptr;
    }
};

TEST_F(DemoGameTest, EscapeLeavesTheGame)
{
    RunIsolated([&] {
        StartDemo();
        const int frames = apptest::RunUntilLoopEnds(*application, 100, [&](int frame) {
            clock.Advance(50);
            if (frame == 3)
                PushKey(MessageType::KeyDown, ENGINE_KEY_ESCAPE);
        })->frames;
        EXPECT_LE(frames, 5) << "the run ended soon after Escape";
    });
}

// Alt+Enter switches full screen and does nothing more: the Alt before the
// Enter is no key that skips the intro, enters the manor or ends the credits.
TEST_F(DemoGameTest, AltEnterOnlySwitchesFullScreenOnTheScreensThatTakeAnyKey)
{
    const struct {
        const char* screen;
        const char* lua; // how to get there, after the start
    } cases[] = {
        {"intro", ""},
        {"title", "ChangeScreen(TitleScreen())"},
        {"credits", "ChangeScreen(CreditsScreen())"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        RunIsolated([&] {
            StartDemo();
            ASSERT_TRUE(RunLua(c.lua));
            RunFrames(5, [&](int) { clock.Advance(100); });
            ASSERT_EQ(TopScreen(), c.screen);
            const bool fullScreen = application->IsFullScreen();
            RunFrames(5, [&](int frame) {
                clock.Advance(100);
                if (frame == 1) {
                    PushKey(MessageType::SystemKeyDown, ENGINE_KEY_ALT);
                    PushKey(MessageType::SystemKeyDown, ENGINE_KEY_ENTER);
                    PushKey(MessageType::SystemKeyUp, ENGINE_KEY_ENTER);
                    PushKey(MessageType::SystemKeyUp, ENGINE_KEY_ALT);
                }
            });
            EXPECT_NE(application->IsFullScreen(), fullScreen) << "Alt+Enter switched";
            EXPECT_EQ(TopScreen(), c.screen);
        });
    }
}

// A key held down to skip the intro or the credits repeats; its repeats do
// not enter the manor from the title as well. Let go and pressed again, it
// does.
TEST_F(DemoGameTest, AKeyHeldDownToLeaveAScreenIsNoAnswerToTheTitle)
{
    const struct {
        const char* screen;
        const char* lua;
    } cases[] = {
        {"intro", ""},
        {"credits", "ChangeScreen(CreditsScreen())"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        RunIsolated([&] {
            StartDemo();
            ASSERT_TRUE(RunLua(c.lua));
            RunFrames(5, [&](int) { clock.Advance(100); });
            ASSERT_EQ(TopScreen(), c.screen);
            platform::WindowMessage space = Message(MessageType::KeyDown);
            space.key = ENGINE_KEY_SPACE;
            space.character = ' ';
            // Down, then the keyboard's repeats for a second.
            RunFrames(10, [&](int frame) {
                clock.Advance(100);
                space.repeat = frame > 1;
                events.Push(space);
            });
            EXPECT_EQ(TopScreen(), "title");
            RunFrames(8, [&](int frame) {
                clock.Advance(100);
                if (frame == 1) {
                    space.type = MessageType::KeyUp;
                    space.repeat = false;
                    events.Push(space);
                }
                if (frame == 2) {
                    space.type = MessageType::KeyDown;
                    events.Push(space);
                }
            });
            EXPECT_EQ(TopScreen(), "study");
        });
    }
}

TEST_F(DemoGameTest, ThePuzzleLeadsFromTheIntroThroughTheStudyToTheEnding)
{
    RunIsolated([&] {
        StartDemo();
        // A key skips the intro movie in the first frame.
        std::string screens = TopScreen();
        PushKey(MessageType::KeyDown, ENGINE_KEY_SPACE);
        // Tenths of a second; each step waits for the fades and tweens.
        RunFrames(90, [&](int frame) {
            clock.Advance(100);
            switch (frame) {
            case 2: screens += " " + TopScreen(); break;                 // the title
            case 4: Click(512, 400); break; // once the intro has faded out
            case 8: screens += " " + TopScreen(); Click(690, 432); break; // the door: locked
            case 12: Click(300, 600); break;                              // the chest opens
            case 22: Click(300, 520); break;                              // the key
            case 32: Click(690, 432); break;                              // the door opens
            case 50: screens += " " + TopScreen(); Click(880, 400); break; // the garden's door
            case 70: screens += " " + TopScreen(); Click(512, 400); break; // the ending
            case 80: screens += " " + TopScreen(); break;
            default: break;
            }
        });
        EXPECT_EQ(screens, "intro title study garden ending credits");
    });
}

TEST_F(DemoGameTest, TheIntroMovieGivesWayToTheTitleAtItsEndOrAtAClick)
{
    // Tenths of a second: without input the movie plays to its end, its
    // soundtrack mixed along by the same clock.
    RunIsolated([&] {
        StartDemo();
        std::string screens = TopScreen();
        RunFrames(50, [&](int frame) {
            clock.Advance(100);
            if (frame == 20) {
                auto* movie = OnTopScreen<wf::MovieElement>("introMovie");
                ASSERT_NE(movie, nullptr);
                EXPECT_TRUE(movie->IsPlaying());
                EXPECT_NEAR(movie->GetClock(), 2.0f, 0.15f);
                wf::AudioTrack* soundtrack =
                    wf::AudioManager::Instance()->FindMusic("data/movies/intro.ogg");
                ASSERT_NE(soundtrack, nullptr);
                EXPECT_NEAR(soundtrack->GetPosition(), movie->GetClock(), 0.25f)
                    << "the soundtrack keeps pace with the picture";
                EXPECT_EQ(movie->GetScreenBounds().width, 1024.0f) << "the movie fills the screen";
            }
            if (frame == 35 || frame == 45)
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

TEST_F(DemoGameTest, TheGardensPlantSwaysItsQuiltFollowsTheMouseAndItsPondRipples)
{
    RunIsolated([&] {
        StartDemo();
        ASSERT_TRUE(RunLua("ChangeScreen(GardenScreen())"));
        std::vector<float> leafX;
        float quiltBefore = 0.0f, quiltDragged = 0.0f, pondFirst = 0.0f, pondLater = 0.0f;
        int grabbed = -2;
        std::string screen;
        RunFrames(240, [&](int frame) {
            clock.Advance(16);
            auto* plant = OnTopScreen<gf::PhysTree>("plant");
            auto* quilt = OnTopScreen<gf::PhysCloth>("quilt");
            auto* pond = OnTopScreen<gf::WaterMesh>("pond");
            if (frame == 2) {
                screen = TopScreen();
                ASSERT_NE(plant, nullptr);
                ASSERT_NE(quilt, nullptr);
                ASSERT_NE(pond, nullptr);
                EXPECT_EQ(plant->GetLeafCount(), 8u);
                EXPECT_EQ(quilt->GetNodeCount(), 48);
                pondFirst = pond->GetNodePosition(2, 5).x;
            }
            if (plant && frame % 10 == 0)
                leafX.push_back(plant->GetLeaf(0)->GetX());
            switch (frame) {
            case 100:
                pondLater = pond->GetNodePosition(2, 5).x;
                SaveFrame("vellmoor_garden.png");
            {
                // The quilt's bottom-left corner (the quilt hangs at (522,
                // 331)), pulled to the left.
                const ph::Vector<float> corner = quilt->GetNodePosition(40);
                quiltBefore = corner.x;
                const int x = static_cast<int>(corner.x + 524.0f), y = static_cast<int>(corner.y + 329.0f);
                PushMouse(MessageType::MouseMove, x, y);
                PushMouse(MessageType::ButtonDown, x, y, platform::kButtonLeft);
                events.held.insert(ENGINE_KEY_LBUTTON);
                break;
            }
            case 104:
                grabbed = quilt->GetGrabbedNode();
                PushMouse(MessageType::MouseMove, 440, 500);
                break;
            case 160:
                quiltDragged = quilt->GetNodePosition(40).x;
                SaveFrame("vellmoor_garden_drag.png");
                PushMouse(MessageType::ButtonUp, 440, 500, platform::kButtonLeft);
                events.held.erase(ENGINE_KEY_LBUTTON);
                break;
            default:
                break;
            }
        });
        EXPECT_EQ(screen, "garden");
        EXPECT_EQ(grabbed, 40);
        EXPECT_LT(quiltDragged, quiltBefore - 40.0f) << "the corner followed the mouse";
        EXPECT_NE(pondFirst, pondLater);
        // The leaf swings: its x changes from sample to sample, not once.
        int changes = 0;
        for (size_t i = 1; i < leafX.size(); ++i)
            changes += std::fabs(leafX[i] - leafX[i - 1]) > 0.05f ? 1 : 0;
        EXPECT_GT(changes, 10);
    });
}

// The garden's door, like the study's things, shows the hand under the mouse.
TEST_F(DemoGameTest, TheGardensDoorShowsTheHandAsTheStudysThingsDo)
{
    RunIsolated([&] {
        StartDemo();
        // The study sets up the game's cursors.
        ASSERT_TRUE(RunLua("ChangeScreen(StudyScreen())"));
        RunFrames(10, [&](int) { clock.Advance(100); });
        ASSERT_TRUE(RunLua("ChangeScreen(GardenScreen())"));
        std::string cursors;
        const auto cursor = [&] {
            wf::Cursor* shown = application->GetCursor();
            return std::string(shown ? shown->GetName() : "none");
        };
        RunFrames(16, [&](int frame) {
            clock.Advance(100);
            switch (frame) {
            case 10: PushMouse(MessageType::MouseMove, 880, 400); break;
            case 11: cursors += cursor(); PushMouse(MessageType::MouseMove, 300, 150); break;
            case 12: cursors += " " + cursor(); break;
            default: break;
            }
        });
        EXPECT_EQ(TopScreen(), "garden");
        EXPECT_EQ(cursors, "hand arrow");
    });
}

} // namespace
} // namespace gametest

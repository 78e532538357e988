// The demo's credits screen, reached from the ending, and the scene its
// scripts choose when they run as the screensaver.

#include "tests/game/DemoPlaySupport.h"

#include "framework/Element.h"

#include <string>
#include <vector>

namespace gametest {
namespace {

using platform::MessageType;

// Starts the demo itself rather than through Start, so each test chooses whether the application
// runs as the game or as the screensaver.
class DemoScreensTest : public DemoPlayTest {
protected:
    // Create and Init of the demo in data/, as the game or as the screensaver.
    void StartDemo(ProgramVariant variant)
    {
        // The script state gets the bindings before the application is created and initialised.
        RegisterAllBindings(wf::ScriptEngine::Instance().GetState());
        application = std::make_unique<VantryApp>(variant);
        engine = Engine_Impl::Instance();
        ASSERT_NE(engine, nullptr);
        // Hands the engine the fixture's clock and event queue, so the test drives time and input
        // through them.
        engine->System_SetPlatform(&clock, &events);
        const std::string path = std::string(VELLMOOR_SOURCE_DIR) + "/";
        // The application path, with its trailing slash, is set before Init so that Init sees it.
        engine->System_SetStateString(ENGINE_APPPATH, path.c_str());
        ASSERT_TRUE(application->Init());
    }
};

// The credits' entries on the screen: every element named "credit<n>".
std::vector<wf::Element*> CreditElements(gf::Screen* screen)
{
    std::vector<wf::Element*> elements;
    // Counts up from credit1 and stops at the first name that is missing or not an element, so a
    // gap cuts the list: credit1 to credit3 plus credit5 gives three.
    for (int n = 1;; ++n) {
        wf::Object* found = screen->GetChildByName("credit" + std::to_string(n), true);
        if (!found || !found->AsElement())
            return elements;
        elements.push_back(found->AsElement());
    }
}

TEST_F(DemoScreensTest, TheEndingLeadsToRollingCreditsAndTheyBackToTheTitle)
{
    RunIsolated([&] {
        StartDemo(ProgramVariant::kGame);
        testfiles::LogCapture log;
        std::string screens;
        size_t entries = 0;
        float firstY = 0, laterY = 0;
        // Frames are tenths of a second: the ending opens at frame 2, a click at 10 leaves it, the
        // credits are sampled at 20 and 45, and the click at 45 is back on the title by 50.
        RunFrames(60, [&](int frame) {
            clock.Advance(100);
            switch (frame) {
            case 2: ASSERT_TRUE(RunLua("ChangeScreen(EndScreen())")); break;
            case 10: screens += TopScreen(); Click(512, 400); break;
            case 20: {
                screens += " " + TopScreen();
                const std::vector<wf::Element*> credits = CreditElements(Top());
                entries = credits.size();
                if (!credits.empty())
                    firstY = credits.front()->GetY();
                break;
            }
            case 45: {
                const std::vector<wf::Element*> credits = CreditElements(Top());
                if (!credits.empty())
                    laterY = credits.front()->GetY();
                SaveFrame("vellmoor_credits_frame.png");
                Click(512, 400);
                break;
            }
            case 50: screens += " " + TopScreen(); break;
            default: break;
            }
        });
        EXPECT_EQ(screens, "ending credits title");
        // Two images and 76 lines: every entry but the 21 spaces.
        EXPECT_EQ(entries, 78u);
        // Frames 20 to 45 are 25 steps of 100 ms, 2.5 s; rolling at 60 pixels a second, the first
        // entry rises about 150 pixels, within 6.
        EXPECT_NEAR(firstY - laterY, 2.5f * 60.0f, 6.0f) << "two and a half seconds of rolling";
        // The message after << is only built when the expectation fails, so front() is read only
        // when there is a line.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    });
}

TEST_F(DemoScreensTest, TheScreensaverShowsItsOwnSceneUntilAKeyIsPressed)
{
    RunIsolated([&] {
        StartDemo(ProgramVariant::kScreensaver);
        EXPECT_TRUE(application->IsFullScreen()) << "the scene covers the whole desktop";
        EXPECT_TRUE(engine->System_GetStateBool(ENGINE_HIDEMOUSE)) << "no arrow over it";
        testfiles::LogCapture log;
        std::string screen;
        // The loop is capped at 100 frames; frames counts those it ran before the application
        // ended it.
        const int frames = apptest::RunUntilLoopEnds(*application, 100, [&](int frame) {
            clock.Advance(100);
            if (frame == 20) {
                screen = TopScreen();
                SaveFrame("vellmoor_screensaver_frame.png");
                PushKey(MessageType::KeyDown, ENGINE_KEY_A);
            }
        })->frames;
        EXPECT_EQ(screen, "screensaver");
        // 21 frames means the run stopped right after the key pushed at frame 20, well short of
        // the cap.
        EXPECT_EQ(frames, 21) << "the key ended the screensaver";
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    });
}

} // namespace
} // namespace gametest

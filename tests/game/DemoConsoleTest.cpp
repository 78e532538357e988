// The demo game's console: the key its scripts choose opens and closes it,
// and "exit" typed into it ends the game.

#include "tests/game/DemoPlaySupport.h"

#include "framework/Console.h"

#include <string>

namespace gametest {
namespace {

using platform::MessageType;

constexpr int kConsoleKey = ENGINE_KEY_GRAVE;

class DemoConsoleTest : public DemoPlayTest {
protected:
    void Type(const std::string& text)
    {
        for (char c : text)
            PushKeyPress(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : 0, c);
    }
};

TEST_F(DemoConsoleTest, TheConsoleKeyOpensAndClosesItAndExitEndsTheGame)
{
    RunIsolated([&] {
        Start(std::string(VELLMOOR_SOURCE_DIR) + "/");
        wf::Console& console = wf::Console::GetMainConsole();
        wf::Responder* const consoleResponder = &console;
        std::vector<std::string> seen;
        PushKeyPress(ENGINE_KEY_SPACE, ' '); // skips the intro movie in the first frame
        // Keys pressed in one frame are handled in the next, after its tick.
        const int frames = apptest::RunUntilLoopEnds(*application, 100, [&](int frame) {
            clock.Advance(50);
            const bool taking = application->GetKeyResponder() == consoleResponder;
            switch (frame) {
            case 3: PushKeyPress(kConsoleKey, '`'); break;
            case 5:
                seen.push_back(std::string("open ") + (console.IsVisible() ? "shown" : "hidden") +
                               (taking ? " taking keys" : "") + " over " + TopScreen());
                PushKeyPress(kConsoleKey, '`');
                break;
            case 7:
                seen.push_back(std::string("closed ") + (console.IsVisible() ? "shown" : "hidden") +
                               (taking ? " taking keys" : "") + " over " + TopScreen());
                PushKeyPress(kConsoleKey, '`');
                break;
            case 9:
                Type("exit");
                PushKeyPress(ENGINE_KEY_ENTER, '\r');
                break;
            default: break;
            }
        })->frames;
        EXPECT_EQ(seen, (std::vector<std::string>{"open shown taking keys over title",
                                                  "closed hidden over title"}));
        EXPECT_EQ(frames, 10) << "exit ended the game";
        EXPECT_EQ(console.GetOutputLines().back(), "exiting.");
    });
}

} // namespace
} // namespace gametest

// The main console in a running application: keys from the window, paste
// from the clipboard, commands that end the game, the blocked loop and the
// console's part in the log until the process ends.
#include "RunningApplicationSupport.h"

#include "framework/Console.h"
#include "framework/RunLoop.h"
#include "framework/script/ConsoleBindings.h"
#include "framework/script/ElementBindings.h"
#include "platform/Clipboard.h"
#include "platform/GraphicsDevice.h"
#include "render/Font.h"
#include "render/TextureCache.h"

#include "tests/foundation/ScriptTestUtil.h"
#include "tests/support/FreshProgramCopy.h"

#include <algorithm>

namespace apptest {
namespace {

using platform::MessageType;

bool HasLine(const wf::Console& console, const std::string& line)
{
    const auto& lines = console.GetOutputLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ConsoleRunningTest : public RunningApplicationTest {
protected:
    void StartWithConsoleBindings()
    {
        Start();
        lua_State* state = wf::ScriptEngine::Instance().GetState();
        ASSERT_TRUE(RegisterElementBindings(state));
        ASSERT_TRUE(RegisterConsoleBindings(state));
    }

    // Runs the loop until it ends, by the driver's last frame or otherwise;
    // answers the number of frames it ran.
    int RunUntilEnd(int lastFrame, std::function<void(int frame)> onFrame)
    {
        return RunUntilLoopEnds(*application, lastFrame, std::move(onFrame))->frames;
    }

    void PushTyped(const std::string& text)
    {
        for (char c : text) {
            const int key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : (c == ' ' ? c : 0);
            PushKeyPress(key, c);
        }
    }

    void PushEnter() { PushKeyPress(ENGINE_KEY_ENTER, '\r'); }

    wf::Console& console() { return wf::Console::GetMainConsole(); }
};

TEST_F(ConsoleRunningTest, TheOpenConsoleTakesKeysAndRunsExit)
{
    RunIsolated([&] {
        StartWithConsoleBindings();
        // The console is the application's child, hidden until a script opens it.
        EXPECT_EQ(console().Parent(), application.get());
        EXPECT_FALSE(console().IsVisible());
        EXPECT_EQ(application->GetKeyResponder(), static_cast<wf::Responder*>(application.get()));

        ASSERT_TRUE(test::RunLua("Console:Show() Console:Go()"));
        application->UpdateKeyResponder();
        EXPECT_EQ(application->GetKeyResponder(), static_cast<wf::Responder*>(&console()));

        // Typed, completed with Tab, entered: the first word decides.
        PushTyped("ex");
        PushKeyPress(ENGINE_KEY_TAB, '\t');
        PushTyped("now please");
        PushEnter();
        const int frames = RunUntilEnd(10, nullptr);
        EXPECT_EQ(frames, 1) << "exit ends the loop before another frame";
        EXPECT_EQ(console().GetHistory().back(), "exit now please");
        EXPECT_EQ(console().GetOutputLines().back(), "exiting.");
    });
}

TEST_F(ConsoleRunningTest, CtrlVPastesThePrintableCharactersOfTheClipboardWholeAndBounded)
{
    RunIsolated([&] {
        Start();
        struct Case {
            std::string clipboard;
            std::string pasted;
        };
        const std::string longText(3 * wf::Console::kMaxLineBytes, 'p');
        const Case cases[] = {
            {"say \xE2\x9C\x93 `~ {}", "say \xE2\x9C\x93 `~ {}"}, // any printable character
            {"half \xE2\x9C", "half "},                          // never half a character
            {"bad \xFF byte", "bad "},
            // Control characters go, as typing refuses them: C0, DEL and C1.
            {"one\ntwo\r\tthree\x7F\x1B", "onetwothree"},
            {"a\xC2\x85" "b\xC2\xA0" "c", "ab\xC2\xA0" "c"},   // NEL goes, no-break space stays
            {longText, longText.substr(0, wf::Console::kMaxLineBytes - 2)},
        };
        for (const Case& c : cases) {
            ASSERT_TRUE(platform::WriteClipboardText(c.clipboard));
            console().SetInputLine("> ");
            Engine_InputEvent pasteKey{ENGINE_INPUT_KEYDOWN, 'V', ENGINE_INPUT_CTRL, 22, 0, 0, 0};
            wf::InputEvent event(pasteKey, ph::Vector<float>(1.0f, 1.0f));
            EXPECT_TRUE(console().KeyDown(&event));
            EXPECT_EQ(console().GetInputLine(), "> " + c.pasted);
        }

        // V without Ctrl is only a letter.
        console().SetInputLine("");
        Engine_InputEvent plainKey{ENGINE_INPUT_KEYDOWN, 'V', 0, 'v', 0, 0, 0};
        wf::InputEvent plain(plainKey, ph::Vector<float>(1.0f, 1.0f));
        EXPECT_TRUE(console().KeyDown(&plain));
        EXPECT_EQ(console().GetInputLine(), "v");
    });
}

TEST_F(ConsoleRunningTest, ABlockedScriptWaitsForYAndTheGameGoesOn)
{
    RunIsolated([&] {
        StartWithConsoleBindings();
        ASSERT_TRUE(test::RunLua("function Pause() Console:BlockExecution() end"));
        // Only the console runs while blocked; a second block from there is
        // refused and returns at once.
        ph::Pointer<FrameDriver> inner = ph::AdoptReference(new FrameDriver);
        inner->lastFrame = 1000;
        inner->onFrame = [&](int frame) {
            if (frame == 1)
                console().BlockExecution("inner line: 2");
        };
        console().Add(inner.Get());
        int framesDuringBlock = -1;
        const int frames = RunUntilEnd(3, [&](int frame) {
            if (frame != 1)
                return;
            // Any other answer is ignored; "y" ends the block.
            PushTyped("n");
            PushEnter();
            PushTyped("y");
            PushEnter();
            ASSERT_TRUE(test::RunLua("Pause()"));
            framesDuringBlock = frame;
        });
        EXPECT_EQ(frames, 3) << "the game's loop ran on after the answer";
        EXPECT_EQ(framesDuringBlock, 1) << "no game frame ran while blocked";
        EXPECT_FALSE(console().IsBlocked());
        EXPECT_TRUE(console().IsVisible());
        EXPECT_TRUE(console().GetHistory().empty()) << "answers are no commands";
        EXPECT_TRUE(HasLine(console(), "Script execution blocked at function Pause() "
                                       "Console:BlockExecution() end line: 1. Continue?"));
        EXPECT_EQ(engine->System_GetStateFunc(ENGINE_FRAMEFUNC), &wf::RunLoop::EngineFrameFunc);
        EXPECT_GE(inner->frames, 1) << "the console's own children ran while blocked";
        EXPECT_FALSE(HasLine(console(), "Script execution blocked at inner line: 2. Continue?"));
        ph::AutoreleasePool pool;
        console().Remove(inner.Get());
    });
}

TEST_F(ConsoleRunningTest, ClosingTheWindowOrExitingEndsABlockAndTheGame)
{
    RunIsolated([&] {
        StartWithConsoleBindings();
        const std::function<void()> ways[] = {
            [&] { events.Push(Message(MessageType::Close)); },
            [&] { application->PerformExit(); },
        };
        for (const auto& way : ways) {
            bool restored = false;
            const int frames = RunUntilEnd(5, [&](int frame) {
                if (frame != 1)
                    return;
                way();
                console().BlockExecution("test line: 1");
                restored = !console().IsBlocked() &&
                           engine->System_GetStateFunc(ENGINE_FRAMEFUNC) ==
                               &wf::RunLoop::EngineFrameFunc;
            });
            EXPECT_TRUE(restored);
            EXPECT_EQ(frames, 1) << "the game's loop ended too";
        }
    });
}

TEST_F(ConsoleRunningTest, TheOpenConsoleIsDrawnOverTheTopOfTheScreen)
{
    RunIsolated([&] {
        Start();
        const float lineHeight = pr::TextureCache::Instance()->GetFont("SystemFont")->GetLineHeight();
        ASSERT_GT(lineHeight, 0.0f);
        const int bandBottom = static_cast<int>(lineHeight + 200.0f);
        struct Frame {
            std::vector<uint32_t> pixels;
            int width = 0;
            int height = 0;
            uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFFu; }
            // Pixels in the rectangle whose colour passes the test.
            int Count(int x0, int y0, int x1, int y1, bool (*test)(uint32_t)) const
            {
                int count = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        count += test(At(x, y)) ? 1 : 0;
                return count;
            }
        };
        const auto draw = [&](bool open) {
            console().SetVisible(open);
            RunFrames(1);
            Frame frame;
            EXPECT_TRUE(engine->Gfx_GetDevice()->ReadBackBuffer(frame.pixels, frame.width, frame.height));
            return frame;
        };
        const auto green = [](uint32_t c) { return ((c >> 8) & 0xFF) > 100 && (c >> 16) < 60; };
        const auto white = [](uint32_t c) {
            return (c >> 16) > 150 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) > 150;
        };

        console().Log("0123456789 0123456789");
        console().SetInputLine("typed");
        const Frame open = draw(true);
        ASSERT_EQ(open.width, 1024);
        // The band: 0xAA00000F over the black of an empty scene, full width.
        EXPECT_EQ(open.At(1020, 2), 0x00000Au);
        EXPECT_EQ(open.At(1020, bandBottom - 2), 0x00000Au);
        EXPECT_EQ(open.At(1020, bandBottom + 2), 0x000000u);
        // The newest line in green just above the input line, the input line in
        // white on it.
        const int halfLine = static_cast<int>(lineHeight * 0.5f);
        EXPECT_GT(open.Count(10, 200 - halfLine, 300, 200, green), 20);
        EXPECT_GT(open.Count(10, 200, 120, 200 + halfLine, white), 20);
        EXPECT_EQ(open.Count(10, 200, 300, 200 + halfLine, green), 0);

        // All the kept lines, only the newest with text: it is the top line
        // and still on the screen.
        for (size_t i = 1; i < wf::Console::kKeptLines; ++i)
            console().Log("");
        console().Log("0123456789 0123456789");
        ASSERT_EQ(console().GetOutputLines().size(), wf::Console::kKeptLines);
        const Frame full = draw(true);
        EXPECT_GT(full.Count(10, 0, 300, halfLine + 1, green), 20) << "the newest line is shown";
        EXPECT_EQ(full.Count(10, halfLine + 1, 300, 200, green), 0);

        const Frame closed = draw(false);
        EXPECT_EQ(closed.At(1020, 2), 0x000000u);
        EXPECT_EQ(closed.Count(0, 0, 400, bandBottom, white), 0);
    });
}

TEST(ConsoleLifetimeTest, LinesLoggedAfterTheConsoleIsGoneReachNoConsole)
{
    RunInFreshProgramCopy(
        [] {
            // Made before the console, so destroyed after it at exit: its
            // line comes when the console no longer exists.
            struct LateWriter {
                ~LateWriter() { PH_LOG(ph::kLogError) << "a line written at exit"; }
            };
            static LateWriter writer;
            testfiles::TempFolder folder;
            ph::SetLogFileName(folder / "Log.log");
            wf::Console& console = wf::Console::GetMainConsole();
            PH_LOG(ph::kLogError) << "a line while the console lives";
            EXPECT_EQ(console.GetOutputLines().back(), "a line while the console lives");
        },
        [] {});
}

} // namespace
} // namespace apptest

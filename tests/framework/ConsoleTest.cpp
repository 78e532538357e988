// The console on its own: kept lines, typing, history, completion and the
// commands run through the scripts' command table.
#include "engine/Engine.h"
#include "foundation/Log.h"
#include "framework/Console.h"
#include "framework/InputEvent.h"
#include "framework/script/ConsoleBindings.h"

#include "tests/foundation/ScriptTestUtil.h"
#include "tests/framework/LuaSceneSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Lines = std::deque<std::string>;

wf::InputEvent KeyEvent(int key, int character, int flags = 0)
{
    Engine_InputEvent event{};
    event.type = ENGINE_INPUT_KEYDOWN;
    event.key = key;
    event.chr = character;
    event.flags = flags;
    return wf::InputEvent(event, ph::Vector<float>(1.0f, 1.0f));
}

// Types the text character by character, as the keyboard would.
void Type(wf::Console& console, const std::string& text)
{
    for (char c : text) {
        // Letters have their upper-case key code; other keys' codes do not
        // matter here, as long as they are none the console acts on.
        const int key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : 0;
        wf::InputEvent event = KeyEvent(key, c);
        console.KeyDown(&event);
    }
}

bool Press(wf::Console& console, int key)
{
    wf::InputEvent event = KeyEvent(key, key < 32 ? key : 0);
    return console.KeyDown(&event);
}

void Enter(wf::Console& console, const std::string& text)
{
    Type(console, text);
    Press(console, ENGINE_KEY_ENTER);
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        luascene::RegisterSceneBindings();
        static const bool registered = RegisterConsoleBindings(test::State());
        ASSERT_TRUE(registered);
        console = ph::AdoptReference(new wf::Console);
    }

    void TearDown() override { test::RunLua("ConsoleCommands.echo = nil"); }

    Lines Output() const { return Lines(console->GetOutputLines().begin(), console->GetOutputLines().end()); }

    ph::Pointer<wf::Console> console;
};

TEST_F(ConsoleTest, LogSplitsAtLineFeedsAndKeepsTheNewestLines)
{
    for (int i = 1; i <= 30; ++i)
        console->Log("line " + std::to_string(i));
    ASSERT_EQ(console->GetOutputLines().size(), wf::Console::kKeptLines);
    EXPECT_EQ(console->GetOutputLines().front(), "line 6");
    EXPECT_EQ(console->GetOutputLines().back(), "line 30");

    ph::Pointer<wf::Console> fresh = ph::AdoptReference(new wf::Console);
    // "one\ntwo" gives two lines, "three\n" gives "three" plus an empty line after the trailing
    // line feed, and "" adds one empty line, five in all.
    fresh->Log("one\ntwo");
    fresh->Log("three\n");
    fresh->Log("");
    EXPECT_EQ(Lines(fresh->GetOutputLines().begin(), fresh->GetOutputLines().end()),
              (Lines{"one", "two", "three", "", ""}));

    // A text of a great many lines keeps only its last ones.
    std::string many;
    // Each of the 100000 lines ends in a line feed, so the last kept line is the empty one after
    // it; the 24 before it are n99976 to n99999.
    for (int i = 0; i < 100000; ++i)
        many += "n" + std::to_string(i) + "\n";
    fresh->Log(many);
    EXPECT_EQ(fresh->GetOutputLines().size(), wf::Console::kKeptLines);
    EXPECT_EQ(fresh->GetOutputLines().front(), "n99976");
    EXPECT_EQ(fresh->GetOutputLines().back(), "");
}

// "x" followed by two-byte characters makes every character start at an odd offset, so a cut at
// the bound would split one; the kept line stops one byte short so the last character stays whole.
TEST_F(ConsoleTest, AVeryLongLineIsCutBetweenCharacters)
{
    // Two-byte characters after an odd number of bytes: the bound falls in
    // the middle of one.
    std::string line = "x";
    // Three times the bound keeps the line well past it whatever kMaxLineBytes is.
    while (line.size() < 3 * wf::Console::kMaxLineBytes)
        line += "\xC3\xA9";
    console->Log(line);
    const std::string kept = console->GetOutputLines().back();
    EXPECT_EQ(kept.size(), wf::Console::kMaxLineBytes - 1);
    EXPECT_EQ(kept.substr(kept.size() - 2), "\xC3\xA9");
}

// Taken means KeyDown returns true and exactly one byte joins the input line; the backtick and
// tilde are refused although printable, as are codes above 0x7F and the control code 31.
TEST_F(ConsoleTest, TypingTakesPrintableAsciiOnly)
{
    struct Case {
        int character;
        bool taken;
    };
    const Case cases[] = {
        {'a', true}, {' ', true}, {'}', true}, {'`', false}, {'~', false},
        {0xE9, false}, {0x20AC, false}, {31, false},
    };
    for (const Case& c : cases) {
        // Cleared for every case, so each length check sees only that case's byte.
        console->SetInputLine("");
        wf::InputEvent event = KeyEvent(ENGINE_KEY_A, c.character);
        SCOPED_TRACE(c.character);
        EXPECT_EQ(console->KeyDown(&event), c.taken);
        EXPECT_EQ(console->GetInputLine().size(), c.taken ? 1u : 0u);
    }
}

// Each press removes the last whole multi-byte character, not one byte, and KeyDown returns false,
// so the key is reported as not taken.
TEST_F(ConsoleTest, BackspaceRemovesAWholeCharacterAndIsPassedOn)
{
    console->SetInputLine("a\xC3\xA9\xE2\x82\xAC");
    EXPECT_FALSE(Press(*console, ENGINE_KEY_BACKSPACE));
    EXPECT_EQ(console->GetInputLine(), "a\xC3\xA9");
    EXPECT_FALSE(Press(*console, ENGINE_KEY_BACKSPACE));
    EXPECT_EQ(console->GetInputLine(), "a");
    // The third press empties the line; the fourth, on an empty line, still returns false and
    // changes nothing.
    Press(*console, ENGINE_KEY_BACKSPACE);
    EXPECT_FALSE(Press(*console, ENGINE_KEY_BACKSPACE));
    EXPECT_EQ(console->GetInputLine(), "");
}

TEST_F(ConsoleTest, TheInputLineIsBounded)
{
    // The 50 bytes typed past kMaxLineBytes are dropped one key at a time.
    Type(*console, std::string(wf::Console::kMaxLineBytes + 50, 'k'));
    EXPECT_EQ(console->GetInputLine().size(), wf::Console::kMaxLineBytes);
}

TEST_F(ConsoleTest, HistoryKeepsNoRepeatsAndTheArrowsWalkIt)
{
    Enter(*console, "first");
    Enter(*console, "second");
    // The same text as the newest entry is not added again, so the history holds two entries.
    Enter(*console, "second");
    EXPECT_EQ(console->GetHistory(), (std::vector<ph::string>{"first", "second"}));
    EXPECT_EQ(console->GetInputLine(), "");

    EXPECT_TRUE(Press(*console, ENGINE_KEY_UP));
    EXPECT_EQ(console->GetInputLine(), "second");
    Press(*console, ENGINE_KEY_UP);
    EXPECT_EQ(console->GetInputLine(), "first");
    // Up at the oldest entry stays there instead of wrapping.
    Press(*console, ENGINE_KEY_UP); // the oldest stays
    EXPECT_EQ(console->GetInputLine(), "first");
    EXPECT_TRUE(Press(*console, ENGINE_KEY_DOWN));
    EXPECT_EQ(console->GetInputLine(), "second");
    // Down past the newest entry clears the line instead of wrapping to the oldest.
    Press(*console, ENGINE_KEY_DOWN); // past the newest: empty
    EXPECT_EQ(console->GetInputLine(), "");
    // Down when already past the newest keeps the line empty; Up afterwards starts again from the
    // newest entry.
    Press(*console, ENGINE_KEY_DOWN);
    Press(*console, ENGINE_KEY_UP);
    EXPECT_EQ(console->GetInputLine(), "second");
}

TEST_F(ConsoleTest, EnterTrimsBlanksRunsTheLineAndIsPassedOn)
{
    Type(*console, "  ab  ");
    // Blanks on both sides are trimmed before the line is run and stored, and Enter returns false
    // even though the line was run.
    EXPECT_FALSE(Press(*console, ENGINE_KEY_ENTER));
    EXPECT_EQ(console->GetHistory(), (std::vector<ph::string>{"ab"}));
    EXPECT_EQ(console->GetInputLine(), "");
    // An empty line is not run.
    Type(*console, "   ");
    Press(*console, ENGINE_KEY_ENTER);
    EXPECT_EQ(console->GetHistory().size(), 1u);
}

TEST_F(ConsoleTest, TabCompletesTheFirstCommandInByteOrder)
{
    // The second "exit" is not added, so five names remain.
    for (const char* name : {"exit", "dropTextureCache", "exitAll", "Exotic", "collectGarbage"})
        console->RegisterCommand(name);
    console->RegisterCommand("exit");
    EXPECT_EQ(console->GetCommands().size(), 5u);

    struct Case {
        std::string typed;
        std::string completed;
    };
    const Case cases[] = {
        {"d", "dropTextureCache "}, // unique
        {"ex", "exit "},            // shared: "exit" before "exitAll"
        {"E", "Exotic "},           // case counts
        {"q", "q"},                 // nothing matches
        {"exitAll", "exitAll "},
        {"", ""},
    };
    for (const Case& c : cases) {
        console->SetInputLine("");
        Type(*console, c.typed);
        // Tab returns true for every case, matched or not, and a completion adds one blank after
        // the command name.
        EXPECT_TRUE(Press(*console, ENGINE_KEY_TAB));
        EXPECT_EQ(console->GetInputLine(), c.completed) << c.typed;
    }
}

// The first word of the line must equal a key of ConsoleCommands; the function gets the words in a
// table, command name first, so "echo one, two" gives "echo|one|two" once the comma is dropped.
TEST_F(ConsoleTest, TheFirstWordFindsTheCommandAndTheReplyIsShown)
{
    ASSERT_TRUE(test::RunLua("ConsoleCommands.echo = function(params) "
                             "return table.concat(params, '|') end"));
    Enter(*console, "echo one, two");
    Enter(*console, "nothing here");
    // Typed Lua is not run: its first word names no command, so the whole line is quoted back.
    Enter(*console, "print('typed lua') ; os.exit(3)");
    // "echoes" only starts with "echo", and a whole-word match is needed.
    Enter(*console, "echoes");
    EXPECT_EQ(Output(), (Lines{"echo|one|two", "Command not found: 'nothing here'",
                               "Command not found: 'print('typed lua') ; os.exit(3)'",
                               "Command not found: 'echoes'"}));

    // A command that answers nothing adds no line.
    ASSERT_TRUE(test::RunLua("ConsoleCommands.echo = function(params) end"));
    // The function returns nothing, so the count stays at the four lines above.
    Enter(*console, "echo");
    EXPECT_EQ(console->GetOutputLines().size(), 4u);
}

// Both an error raised in the command and a result that is not text end in a log line, while
// Execute still returns true and the console gets no output line.
TEST_F(ConsoleTest, AFailingCommandFunctionIsLoggedAndGivesNoReply)
{
    struct Case {
        const char* script;
        const char* logged;
    };
    const Case cases[] = {
        {"ConsoleCommands.echo = function() error('broken') end",
         "script call function ProcessConsoleCommand runtime error"},
        {"ConsoleCommands.echo = function() return {} end",
         "script call function ProcessConsoleCommand cast failed error"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::RunLua(c.script));
        // Collects the log lines written while it exists, so the last one is the failure message.
        test::LogCapture log;
        EXPECT_TRUE(console->Execute("echo"));
        EXPECT_TRUE(console->GetOutputLines().empty());
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), c.logged);
    }
}

// The Lua global Console is the main console, so calls made in a script show up on it; the
// built-in commands exit, collectGarbage and dropTextureCache are already registered there.
TEST_F(ConsoleTest, TheScriptsSeeTheMainConsoleAsTheGlobal)
{
    wf::Console& main = wf::Console::GetMainConsole();
    EXPECT_EQ(main.GetName(), "MainConsole");
    EXPECT_EQ(main.GetZ(), 1000);
    ASSERT_TRUE(test::RunLua("Console:RegisterCommand('fromScript') Console:Log('from a script') "
                             "ShowConsole()"));
    EXPECT_EQ(main.GetCommands().back(), "fromScript");
    EXPECT_EQ(main.GetOutputLines().back(), "from a script");
    for (const char* name : {"exit", "collectGarbage", "dropTextureCache"})
        EXPECT_NE(std::find(main.GetCommands().begin(), main.GetCommands().end(), name),
                  main.GetCommands().end())
            << name;
}

TEST_F(ConsoleTest, LogLinesAppearInTheMainConsole)
{
    wf::Console& main = wf::Console::GetMainConsole();
    // Log output reaches the main console split at line feeds, giving two console lines for this
    // one message.
    PH_LOG(ph::kLogError) << "a line for the console\nand its second line";
    ASSERT_GE(main.GetOutputLines().size(), 2u);
    EXPECT_EQ(main.GetOutputLines()[main.GetOutputLines().size() - 2], "a line for the console");
    EXPECT_EQ(main.GetOutputLines().back(), "and its second line");
    // Text that looks like a format is shown as it is.
    PH_LOG(ph::kLogError) << "%s%n%d";
    EXPECT_EQ(main.GetOutputLines().back(), "%s%n%d");
}

TEST_F(ConsoleTest, GoOpensAPausedConsoleWithAnEmptyInputLine)
{
    // Go on a paused console clears the input line; Go on a running one leaves the line as it was.
    console->Stop();
    console->SetInputLine("left over");
    console->Go();
    EXPECT_FALSE(console->IsPaused());
    EXPECT_EQ(console->GetInputLine(), "");
    console->SetInputLine("kept");
    console->Go();
    EXPECT_EQ(console->GetInputLine(), "kept");
}

} // namespace

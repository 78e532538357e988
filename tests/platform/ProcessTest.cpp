// Command lines split as programs written for Windows read them, and
// programs started with an argument vector, no shell in between.
#include "../foundation/FileTestSupport.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Arguments = std::vector<std::string>;

// Each row is one command line and the argument list it must split into. Every row is checked, and
// a failing row prints its line.
TEST(ProcessTest, SplitsCommandLinesLikeTheWindowsRuntime)
{
    struct Case {
        const char* line;
        Arguments expected;
    };
    // The quoting rules traced here: blanks and tabs separate arguments only outside quotes. A
    // quote pair can sit inside a word, and an empty pair still makes an empty argument. A doubled
    // quote inside quotes gives one literal quote. Backslashes are literal unless a quote follows
    // them. An unclosed quote runs to the end, and single quotes are ordinary characters.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {"\"two words\" plain", {"two words", "plain"}},
        {"x\"a b\"y", {"xa by"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"say \\\"hi\\\"", {"say", "\"hi\""}},
        {"\"he said \"\"yes\"\"\"", {"he said \"yes\""}},
        {"C:\\path\\file.txt", {"C:\\path\\file.txt"}},
        {"\"C:\\dir with blank\\\\\" next", {"C:\\dir with blank\\", "next"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"\"open to the end", {"open to the end"}},
        {"it's 'single'", {"it's", "'single'"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.expected) << "line: " << c.line;
}

// Fixture that writes a shell script into a temporary folder. The script records the arguments it
// receives in args.txt next to itself.
class ProgramTest : public ::testing::Test {
protected:
    // A program that writes each argument it got on a line of its own.
    std::string MakeRecorder(int exitStatus = 0)
    {
        // The blank in the program's name means the path must reach the system as one argument,
        // not split by a shell.
        const std::string program = folder / "record args";
        // The script empties args.txt first and then appends $0 and each argument in brackets.
        // Each run leaves only its own arguments, and empty or blank-filled ones stay visible.
        testfiles::WriteFile(program, "#!/bin/sh\n"
                                      "out=\"$(dirname \"$0\")/args.txt\"\n"
                                      ": > \"$out\"\n"
                                      "for a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out\"; done\n"
                                      "exit " + std::to_string(exitStatus) + "\n");
        // Without the execute bits the run fails with -1, as the "not executable" case shows.
        chmod(program.c_str(), 0755);
        return program;
    }
    // Reads what the last run of the recorder wrote.
    std::string Recorded() const { return testfiles::ReadFile(folder / "args.txt"); }

    testfiles::TempFolder folder;
};

TEST_F(ProgramTest, PassesArgumentsUnchangedAndWaitsForTheEnd)
{
    const std::string program = MakeRecorder();
    // $HOME, the semicolon, the backticks and the single quotes would all be acted on by a shell.
    // They must arrive as literal text.
    const Arguments arguments =
        platform::SplitCommandLine("\"two words\" \"say \\\"hi\\\"\" $HOME ;rm `x` 'q'");
    // The 0 returned is the script's own exit status.
    EXPECT_EQ(platform::RunProgramAndWait(program, arguments), 0);
    // Written before the program ended: the call waited for it.
    EXPECT_EQ(Recorded(), "[" + program + "]\n[two words]\n[say \"hi\"]\n[$HOME]\n[;rm]\n[`x`]\n['q']\n");
}

TEST_F(ProgramTest, ReportsTheExitStatusAndAProgramThatCannotStart)
{
    // The status the script exits with comes back as the result.
    EXPECT_EQ(platform::RunProgramAndWait(MakeRecorder(3), {}), 3);
    // A missing file and a file without the execute bits both give -1, not a status.
    EXPECT_EQ(platform::RunProgramAndWait(folder / "missing", {}), -1);
    testfiles::WriteFile(folder / "not executable", "#!/bin/sh\n");
    EXPECT_EQ(platform::RunProgramAndWait(folder / "not executable", {}), -1);
}

TEST(ProcessTest, FindsCommandsOnThePath)
{
    EXPECT_TRUE(platform::IsCommandAvailable("sh"));
    EXPECT_FALSE(platform::IsCommandAvailable("no-such-command-here"));
    // IsCommandAvailable searches the path by name, so a path with a slash is reported as not
    // available even when the file exists.
    EXPECT_FALSE(platform::IsCommandAvailable("/bin/sh")); // names only
    // RunCommandAndWait takes the program name from the first element, finds it on the path and
    // returns its exit status.
    EXPECT_EQ(platform::RunCommandAndWait({"sh", "-c", "exit 4"}), 4);
    // An empty argument vector names no program and gives -1.
    EXPECT_EQ(platform::RunCommandAndWait({}), -1);
}

} // namespace

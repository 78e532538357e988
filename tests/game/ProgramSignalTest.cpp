// SIGTERM, SIGINT and SIGHUP end the real game program: in order while its frames
// run, and at once (or once its patience of a few seconds runs out) when a
// script is stuck. Tests of the orderly exit give the program unlimited
// patience: a busy machine may keep its loop away for longer than that.

#include "tests/game/ProgramRunner.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using programtest::kJournalLua;
using programtest::ProgramFolder;
using programtest::ProgramResult;
using Clock = std::chrono::steady_clock;
using Environment = std::map<std::string, std::string>;

// The first signal waits for the loop however long it stays away.
const Environment kUnlimitedPatience = {{"VELLMOOR_SIGNAL_PATIENCE", "unlimited"}};

// How long the program waits for its loop by default.
constexpr double kPatienceSeconds = 3.0;

// Waits until the journal holds the line; false after a minute.
bool WaitForNote(const ProgramFolder& folder, const std::string& line)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        for (const std::string& noted : folder.Journal())
            if (noted == line)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Blocks SIGALRM in this thread, and so in the programs it starts, which
// inherit the mask: a request the loop has not taken up then never ends the
// program when the patience runs out, so only ending at once can end it;
// waiting for the loop instead runs into the runner's timeout, however slow
// the machine.
class PatienceBlocked {
public:
    PatienceBlocked()
    {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, &previous_);
    }
    ~PatienceBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    PatienceBlocked(const PatienceBlocked&) = delete;
    PatienceBlocked& operator=(const PatienceBlocked&) = delete;

private:
    sigset_t previous_;
};

// A main.lua whose application runs frames until something ends it.
const std::string kRunningMain = std::string(kJournalLua) + R"(
function StartApplication(app)
    local timer = CreateTimer(0, function() note("frame") end)
    app:Add(timer)
end
function ApplicationWillExit(app) note("ApplicationWillExit") end
)";

const char* const kStuck = "note('stuck') while true do end";

// A main.lua whose first frame stalls until the test creates work/go.
const std::string kStallingMain = std::string(kJournalLua) + R"(
function StartApplication(app)
    local timer = CreateTimer(0, function()
        note("stalling")
        local go
        repeat go = io.open("go") until go
        go:close()
    end)
    app:Add(timer)
end
function ApplicationWillExit(app) note("ApplicationWillExit") end
)";

// Sets what SIGHUP does in this process, and so in the programs it starts,
// until the scope ends: the tests may run under nohup.
class HangUpDisposition {
public:
    explicit HangUpDisposition(void (*handler)(int))
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigaction(SIGHUP, &action, &previous_);
    }
    ~HangUpDisposition() { sigaction(SIGHUP, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

TEST(ProgramSignalTest, ARunningGameExitsInOrderOnTheFirstSignal)
{
    const HangUpDisposition hangUp(SIG_DFL);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ProgramFolder folder(VELLMOOR_PROGRAM);
        folder.AddScript("main.lua", kRunningMain);
        const ProgramResult result = folder.Run({}, kUnlimitedPatience, 120, [&](pid_t child) {
            ASSERT_TRUE(WaitForNote(folder, "frame"));
            kill(child, signal);
        });
        EXPECT_FALSE(result.timedOut) << result.output;
        EXPECT_EQ(result.signal, 0) << result.output;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(folder.Journal().back(), "ApplicationWillExit") << "signal " << signal;
    }
}

// The tests' unlimited patience: a loop kept away for longer than the
// program's own patience, before the signal or after it, still exits in order.
TEST(ProgramSignalTest, WithUnlimitedPatienceAStalledLoopStillExitsInOrder)
{
    struct Case {
        const char* what;
        int beforeMs; // the loop stalls this long before the signal
        int afterMs;  // and this long after it
    } cases[] = {
        // Past the patience of 3 s by a second: each would end the program by
        // the signal with the patience it has by default.
        {"stalled before the signal", 4000, 0},
        {"stalled after the signal", 0, 4000},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(VELLMOOR_PROGRAM);
        folder.AddScript("main.lua", kStallingMain);
        const ProgramResult result = folder.Run({}, kUnlimitedPatience, 120, [&](pid_t child) {
            ASSERT_TRUE(WaitForNote(folder, "stalling")) << c.what;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.beforeMs));
            kill(child, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(c.afterMs));
            folder.AddFile("work/go", "");
        });
        EXPECT_FALSE(result.timedOut) << c.what << "\n" << result.output;
        EXPECT_EQ(result.signal, 0) << c.what << "\n" << result.output;
        EXPECT_EQ(result.exitCode, 0) << c.what << "\n" << result.output;
        EXPECT_EQ(folder.Journal().back(), "ApplicationWillExit") << c.what;
    }
}

TEST(ProgramSignalTest, AStuckStartUpScriptEndsOnTheFirstSignal)
{
    struct Case {
        const char* where;
        const char* preinit;
        std::string main;
        std::vector<std::string> arguments;
    } cases[] = {
        {"the -e chunk", "", kRunningMain, {"-e", std::string(kJournalLua) + kStuck}},
        {"preinit.lua", kStuck, kRunningMain, {}},
        {"StartApplication",
         "",
         std::string(kJournalLua) + "function StartApplication(app) " + kStuck + " end",
         {}},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(VELLMOOR_PROGRAM);
        folder.AddScript("preinit.lua", std::string(kJournalLua) + c.preinit +
                                            " GetApplication():SetPreinitFullScreen(false)");
        folder.AddScript("main.lua", c.main);
        const Clock::time_point started = Clock::now();
        const ProgramResult result = folder.Run(c.arguments, {}, 120, [&](pid_t child) {
            ASSERT_TRUE(WaitForNote(folder, "stuck")) << c.where;
            kill(child, SIGTERM);
        });
        // The frame loop never takes the request up; waiting for it would
        // run into the runner's timeout.
        EXPECT_FALSE(result.timedOut) << c.where;
        EXPECT_EQ(result.signal, SIGTERM) << c.where << "\n" << result.output;
        // Not before the patience ran out: the loop had that long since the
        // start, whichever way the signal ended the program. A lower bound
        // only, which a slow machine keeps too.
        EXPECT_GE(SecondsSince(started), kPatienceSeconds) << c.where;
    }
}

TEST(ProgramSignalTest, ASecondSignalOrALongStallEndsTheProgramAtOnce)
{
    struct Case {
        const char* what;
        int stallMs; // how long the script is stuck before the first signal
        bool second; // a second signal follows the first
    } cases[] = {
        // With unlimited patience the first signal cannot end the program,
        // however late it comes: only the second one can.
        {"second signal", 0, true},
        // Past the program's patience of 3 s by a second; with the alarm
        // blocked only the stall can end it.
        {"first signal after a stall of seconds", 4000, false},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(VELLMOOR_PROGRAM);
        folder.AddScript("main.lua", kRunningMain);
        const PatienceBlocked patienceBlocked;
        const Environment environment = c.second ? kUnlimitedPatience : Environment{};
        const ProgramResult result = folder.Run(
            {"-e", std::string(kJournalLua) + kStuck}, environment, 60, [&](pid_t child) {
                ASSERT_TRUE(WaitForNote(folder, "stuck")) << c.what;
                std::this_thread::sleep_for(std::chrono::milliseconds(c.stallMs));
                kill(child, SIGTERM);
                if (c.second) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    kill(child, SIGTERM);
                }
            });
        EXPECT_FALSE(result.timedOut) << c.what << ": the program waited for its loop";
        EXPECT_EQ(result.signal, SIGTERM) << c.what << "\n" << result.output;
    }
}

// Started with SIGHUP ignored (nohup), the game outlives its terminal: the
// hang-up is no first signal, and a later SIGTERM still exits in order.
TEST(ProgramSignalTest, AGameStartedWithHangUpIgnoredKeepsIgnoringIt)
{
    ProgramFolder folder(VELLMOOR_PROGRAM);
    folder.AddScript("main.lua", kRunningMain);
    const HangUpDisposition hangUp(SIG_IGN);
    const ProgramResult result = folder.Run({}, kUnlimitedPatience, 120, [&](pid_t child) {
        ASSERT_TRUE(WaitForNote(folder, "frame"));
        kill(child, SIGHUP);
        kill(child, SIGTERM);
    });
    EXPECT_EQ(result.signal, 0) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(folder.Journal().back(), "ApplicationWillExit");
}

} // namespace

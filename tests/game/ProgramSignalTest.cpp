// SIGTERM, SIGINT and SIGHUP end the real game program: in order while its frames
// run, and at once (or after a few seconds at most) when a script is stuck.

#include "tests/game/ProgramRunner.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using programtest::kJournalLua;
using programtest::ProgramFolder;
using programtest::ProgramResult;
using Clock = std::chrono::steady_clock;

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
// inherit the mask: the program's patience then never runs out, so only
// ending at once can end it; waiting for the loop instead runs into the
// runner's timeout, however slow the machine.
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
        const ProgramResult result = folder.Run({}, {}, 120, [&](pid_t child) {
            ASSERT_TRUE(WaitForNote(folder, "frame"));
            kill(child, signal);
        });
        EXPECT_FALSE(result.timedOut) << result.output;
        EXPECT_EQ(result.signal, 0) << result.output;
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(folder.Journal().back(), "ApplicationWillExit") << "signal " << signal;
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
        Clock::time_point signalled;
        const ProgramResult result = folder.Run(c.arguments, {}, 120, [&](pid_t child) {
            ASSERT_TRUE(WaitForNote(folder, "stuck")) << c.where;
            signalled = Clock::now();
            kill(child, SIGTERM);
        });
        EXPECT_FALSE(result.timedOut) << c.where;
        EXPECT_EQ(result.signal, SIGTERM) << c.where << "\n" << result.output;
        // The frame loop never takes the request up: a few seconds at most.
        EXPECT_LT(SecondsSince(signalled), 10.0) << c.where;
    }
}

TEST(ProgramSignalTest, ASecondSignalOrALongStallEndsTheProgramAtOnce)
{
    struct Case {
        const char* what;
        int stallMs; // how long the script is stuck before the first signal
        bool second; // a second signal follows the first
    } cases[] = {
        {"second signal", 0, true},
        // Past the program's patience of 3 s by a second.
        {"first signal after a stall of seconds", 4000, false},
    };
    for (const Case& c : cases) {
        ProgramFolder folder(VELLMOOR_PROGRAM);
        folder.AddScript("main.lua", kRunningMain);
        const PatienceBlocked patienceBlocked;
        const ProgramResult result =
            folder.Run({"-e", std::string(kJournalLua) + kStuck}, {}, 60, [&](pid_t child) {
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
    const ProgramResult result = folder.Run({}, {}, 120, [&](pid_t child) {
        ASSERT_TRUE(WaitForNote(folder, "frame"));
        kill(child, SIGHUP);
        kill(child, SIGTERM);
    });
    EXPECT_EQ(result.signal, 0) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(folder.Journal().back(), "ApplicationWillExit");
}

} // namespace

#pragma once

// Kills a child process with SIGKILL while it does some work over and over,
// at a different moment each round, so that a test can check what the work
// leaves behind when it is cut off anywhere.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// Runs `work` in a forked child in an endless loop and kills the child after
// a delay that grows by `step` microseconds each round; after each kill,
// `check` looks at what was left.
inline void KillDuring(int rounds, int stepMicroseconds, const std::function<void(int)>& work,
                       const std::function<void()>& check)
{
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                work(i);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500 + round * stepMicroseconds));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself in round " << round;
        check();
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace testsupport

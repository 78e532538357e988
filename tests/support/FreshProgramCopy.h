#pragma once

// Tests whose steps change their process for good (an application, the
// process-wide texts store) run them in a fresh copy of the test program.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace apptest {

// Runs `steps`, then `cleanup`, in a fresh copy of this test program: the
// test is started again there, runs up to this call, runs the steps and ends.
// A failure inside fails the test here with the copy's message.
inline void RunInFreshProgramCopy(const std::function<void()>& steps,
                                  const std::function<void()>& cleanup)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The copy prints nothing of its own: its checks are collected
            // and written to standard error, which the failure here shows.
            testing::TestPartResultArray results;
            {
                testing::ScopedFakeTestPartResultReporter collect(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                steps();
                cleanup();
            }
            int failures = 0;
            for (int i = 0; i < results.size(); ++i) {
                const testing::TestPartResult& result = results.GetTestPartResult(i);
                if (!result.failed())
                    continue;
                ++failures;
                std::fprintf(stderr, "%s:%d: %s\n",
                             result.file_name() ? result.file_name() : "?",
                             result.line_number(), result.message());
            }
            // Ends here, leak check included: the rest of the test is the
            // original's to run.
            std::exit(failures ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "")
        << "the steps failed in the test program's copy";
}

} // namespace apptest

// Shared main of the test programs: headless drivers are chosen before any
// test can open a window or an audio device.
#include "tests/support/LeakSuppressions.h"

#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
// Graphics and audio drivers keep a few process-lifetime allocations that
// LeakSanitizer would otherwise report at exit.
const char* __lsan_default_suppressions()
{
    return LeakSuppressions();
}

const char* __asan_default_options()
{
    return SanitizerOptions();
}
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

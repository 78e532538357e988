// Shared main of the test programs: headless drivers are chosen before any
// test can open a window or an audio device.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
// Graphics and audio drivers keep a few process-lifetime allocations that
// LeakSanitizer would otherwise report at exit.
const char* __lsan_default_suppressions()
{
    return "leak:libEGL\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:libGL.so\n"
           "leak:libOpenGL\n"
           "leak:libGLdispatch\n"
           "leak:dri.so\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libSDL2\n"
           "leak:libopenal\n"
           // The Vorbis decoder leaks its header state when a file turns
           // out to be malformed while being opened.
           "leak:vorbis_info_init\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n";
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

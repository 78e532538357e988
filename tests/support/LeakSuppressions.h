#pragma once

// What LeakSanitizer may ignore in every program the tests run: graphics and
// audio drivers keep a few process-lifetime allocations.
inline const char* LeakSuppressions()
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

// AddressSanitizer options for every program the tests run. Its bookkeeping
// of the thread-local blocks of libraries opened at run time misreads this
// C library's blocks: the leak check then scans a made-up range and crashes
// (the graphics driver is such a library). Without it those blocks are not
// scanned, which only matters for the drivers' own memory, suppressed above.
inline const char* SanitizerOptions()
{
    return "intercept_tls_get_addr=0";
}

#pragma once

#include <cstdint>

// The adaptive frame delay: extra milliseconds to wait after a frame that
// took frameMilliseconds, so that the frame time settles on a whole number
// of frames per second. average is the running average of frame times
// (starts at 0), updated here; fixedDelta is the fixed frame time in
// milliseconds (0 for none), which the result adds to.
uint32_t AdaptiveDelay(uint32_t frameMilliseconds, float& average, uint32_t fixedDelta);

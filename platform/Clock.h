#pragma once

#include <cstdint>

namespace platform {

// The millisecond clock the frame loop reads, and its 1 ms sleep. Only the
// engine core reads it; tests give the engine a fake one and drive frames
// exactly.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic milliseconds from an arbitrary start; wraps after 2^32 ms,
    // so callers take differences in unsigned arithmetic.
    virtual uint32_t Milliseconds() = 0;

    // Gives the processor away for about this many milliseconds.
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The real clock of this process.
Clock& SystemClock();

} // namespace platform

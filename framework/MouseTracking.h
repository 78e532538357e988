#pragma once

#include "framework/script/InvocationArg.h"
#include "foundation/Vector.h"

#include <cstdint>

namespace wf {

// The application's mouse tracking started for one object, held by that
// object: when the holder goes, a tracking it started that still runs ends
// with it, without its end handler (whose object is going), so the
// application never calls into an object that no longer exists.
class MouseTracking {
public:
    MouseTracking() = default;
    ~MouseTracking() { Cancel(); }
    MouseTracking(const MouseTracking&) = delete;
    MouseTracking& operator=(const MouseTracking&) = delete;

    // Starts the application's tracking with the handlers. False, and
    // nothing started, without an application or while tracking runs.
    bool Start(InvocationArg<ph::Vector<float>>* moveHandler,
               InvocationArg<ph::Vector<float>>* endHandler);
    // Ends this tracking, when it still runs, without the end handler.
    void Cancel();
    bool IsRunning() const;

private:
    uint32_t tracking_ = 0;
};

} // namespace wf

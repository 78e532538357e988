#pragma once

#include "foundation/RefCounter.h"

#include <cstdint>

namespace wf {

class RunLoopDelegate;

// Connects the engine's frame loop to the framework. Running loops form a
// process-wide stack; the engine's frame function gives the innermost one a
// pass per frame: the frame time to the delegate, then every input event the
// engine queued in the frame.
class RunLoop : public ph::RefCounter {
public:
    RunLoop() = default;
    ~RunLoop() override = default;

    // Runs the engine's frame loop with this loop innermost; returns when the
    // loop stops or the window closes.
    void Run();
    // One pass; true tells the engine to leave its frame loop.
    bool RunFrame();
    // The engine's frame function while a loop runs.
    static bool EngineFrameFunc();
    // The innermost running loop, or null.
    static RunLoop* Current();

    // Takes effect at the start of the next pass; the current pass finishes.
    void RequestStop() { flags_ |= kStopRequested; }
    bool IsRunning() const { return (flags_ & kRunning) != 0; }
    bool IsStopRequested() const { return (flags_ & kStopRequested) != 0; }

    RunLoopDelegate* GetDelegate() const { return delegate_; }
    void SetDelegate(RunLoopDelegate* delegate) { delegate_ = delegate; }

private:
    enum : uint32_t {
        kRunning = 1,
        kStopRequested = 2,
    };

    uint32_t flags_ = 0;
    // Not counted: the delegate (the application) owns this loop and outlives it.
    RunLoopDelegate* delegate_ = nullptr;
};

} // namespace wf

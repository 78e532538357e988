#pragma once

namespace wf {

class InputEvent;
class RunLoop;

// Receives a running loop's frames and input events (the application).
class RunLoopDelegate {
public:
    virtual ~RunLoopDelegate() = default;

    virtual void HandleEvent(RunLoop* loop, InputEvent* event) {}
    virtual void RunLoopWillStart(RunLoop* loop) {}
    virtual void RunLoopDidStop(RunLoop* loop) {}
    // Once a frame, before the frame's input events; dt in seconds.
    virtual void RunLoopTick(RunLoop* loop, float dt) {}
};

} // namespace wf

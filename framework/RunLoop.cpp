#include "framework/RunLoop.h"

#include "engine/Engine.h"
#include "foundation/Log.h"
#include "framework/InputEvent.h"
#include "framework/RunLoopDelegate.h"

#include <deque>

namespace wf {

namespace {

// Not counted: a loop holds a reference on itself while it runs.
std::deque<RunLoop*>& RunningLoops()
{
    static std::deque<RunLoop*> loops;
    return loops;
}

} // namespace

void RunLoop::Run()
{
    if (delegate_)
        delegate_->RunLoopWillStart(this);
    AddRef();
    RunningLoops().push_back(this);
    flags_ |= kRunning;

    if (Engine* engine = Engine_Create()) {
        engine->System_SetStateFunc(ENGINE_FRAMEFUNC, &RunLoop::EngineFrameFunc);
        engine->System_Start();
        engine->Release();
    } else {
        PH_LOG(ph::kLogError) << "run loop: the engine core is not available";
    }

    // The engine's loop can also end without a stopping pass (the window was
    // closed): the loop must not stay listed, or the stack would keep a
    // pointer to it after the reference below is given back.
    std::deque<RunLoop*>& loops = RunningLoops();
    for (auto it = loops.end(); it != loops.begin();) {
        if (*--it == this) {
            loops.erase(it);
            flags_ &= ~kRunning;
            break;
        }
    }
    Release();
}

bool RunLoop::EngineFrameFunc()
{
    RunLoop* loop = Current();
    // Only reachable if something else installed this function; ending the
    // engine's loop is the only sensible answer without a loop to run.
    if (!loop)
        return true;
    return loop->RunFrame();
}

RunLoop* RunLoop::Current()
{
    std::deque<RunLoop*>& loops = RunningLoops();
    return loops.empty() ? nullptr : loops.back();
}

bool RunLoop::RunFrame()
{
    if (flags_ & kStopRequested) {
        std::deque<RunLoop*>& loops = RunningLoops();
        if (!loops.empty())
            loops.pop_back();
        flags_ &= ~(kRunning | kStopRequested);
        if (delegate_)
            delegate_->RunLoopDidStop(this);
        return true;
    }

    Engine* engine = Engine_Create();
    if (!engine)
        return false;
    const float dt = engine->Timer_GetDelta();
    if (delegate_)
        delegate_->RunLoopTick(this, dt);

    Engine_InputEvent engineEvent;
    while (engine->Input_GetEvent(&engineEvent)) {
        if (!delegate_)
            continue;
        InputEvent event(engineEvent);
        delegate_->HandleEvent(this, &event);
    }
    engine->Release();
    return false;
}

} // namespace wf

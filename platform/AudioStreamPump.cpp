#include "platform/AudioStreamPump.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <vector>

namespace {

// A queue holds a few tenths of a second, so a refill every 10 ms keeps it
// far from running dry even on a loaded machine.
const auto kRefillPeriod = std::chrono::milliseconds(10);

struct PumpState {
    std::mutex lock;
    std::vector<AudioStreamPump::Stream*> streams;
    // Guarded by `control`, which is never held together with `lock` by the
    // worker, so joining the worker cannot deadlock.
    std::mutex control;
    std::condition_variable wake;
    std::thread worker;
    int deviceCount = 0;
    bool stopping = false;
};

// Never destroyed: a stream that someone keeps until the process exits must
// not find the lock gone during static destruction.
PumpState& State()
{
    static PumpState* state = new PumpState;
    return *state;
}

void WorkerLoop()
{
    PumpState& state = State();
    for (;;) {
        {
            std::unique_lock<std::mutex> control(state.control);
            if (state.wake.wait_for(control, kRefillPeriod, [&] { return state.stopping; }))
                return;
        }
        std::lock_guard<std::mutex> guard(state.lock);
        AudioStreamPump::ServiceStreams(nullptr);
    }
}

} // namespace

std::mutex& AudioStreamPump::GetLock()
{
    return State().lock;
}

void AudioStreamPump::AddDevice()
{
    PumpState& state = State();
    std::lock_guard<std::mutex> control(state.control);
    if (state.deviceCount++ == 0) {
        state.stopping = false;
        state.worker = std::thread(WorkerLoop);
    }
}

void AudioStreamPump::RemoveDevice()
{
    PumpState& state = State();
    std::thread finished;
    {
        std::lock_guard<std::mutex> control(state.control);
        if (--state.deviceCount > 0)
            return;
        state.stopping = true;
        finished = std::move(state.worker);
    }
    state.wake.notify_all();
    if (finished.joinable())
        finished.join();
}

void AudioStreamPump::AddStream(Stream* stream)
{
    State().streams.push_back(stream);
}

void AudioStreamPump::RemoveStream(Stream* stream)
{
    std::vector<Stream*>& streams = State().streams;
    streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
}

void AudioStreamPump::ServiceStreams(const AudioDevice* device)
{
    for (Stream* stream : State().streams) {
        if (!device || stream->GetDevice() == device)
            stream->ServiceLocked();
    }
}

// The update pass of scenes full of keyframe animation: elements each
// driven by a looping animator with keys on four traces, and cyclic timers
// with engine-side actions. The "allocs/frame" counter counts heap
// allocations inside the measured frames; it must stay 0.
#include "AllocationCounter.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/Animator.h"
#include "framework/CompositeObject.h"
#include "framework/Element.h"
#include "framework/Timer.h"
#include "framework/script/InvocationImplVoid.h"

#include <benchmark/benchmark.h>

namespace {

// Target of every cyclic timer's action in BM_CyclicTimers: all timers share one instance, so
// ticks is the total number of firings across them.
class Counter : public ph::RefCounter {
public:
    void Tick() { ++ticks; }
    long ticks = 0;
};


// Times root.update with a 16 ms step per iteration. AllocationCount is read just around each
// update, so work between iterations stays out of allocs/frame, which is the summed difference
// divided by iterations. objects/s multiplies range(0) by the iteration rate: 1,000 objects at 100
// µs per frame report 10 million per second.
void Measure(benchmark::State& state, wf::CompositeObject& root)
{
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        root.update(0.016f);
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["objects/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

// Each element: 32 keys on x, y, angle and opacity over 2 s, looping.
void BM_AnimatorsLooping(benchmark::State& state)
{
    ph::AutoreleasePool pool;
    ph::Pointer<wf::CompositeObject> root = ph::AdoptReference(new wf::CompositeObject);
    for (int64_t i = 0; i < state.range(0); ++i) {
        ph::Pointer<wf::Element> element = ph::AdoptReference(new wf::Element);
        root->Add(element.Get());
        ph::Pointer<wf::Animator> animator = ph::AdoptReference(new wf::Animator);
        element->Add(animator.Get());
        for (int k = 0; k < 32; ++k) {
            // Dividing by 31 places the 32 keys from 0 s (k = 0) to exactly 2 s (k = 31), about
            // 0.065 s apart.
            const float t = k * (2.0f / 31.0f);
            // i % 7 shifts x by 0 to 6, so neighbouring elements do not hold identical curves.
            animator->SetKey(wf::kTraceX, t, float(k * 3 + i % 7));
            animator->SetKey(wf::kTraceY, t, float(k * 2));
            animator->SetKey(wf::kTraceAngle, t, k * 0.1f);
            animator->SetKey(wf::kTraceOpacity, t, (k % 2) ? 1.0f : 0.5f);
        }
        animator->SetMode(wf::Animator::kLoop);
        animator->Play();
    }
    // The first update happens here, before any measured frame.
    root->update(0.0f);
    Measure(state, *root);
}
BENCHMARK(BM_AnimatorsLooping)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CyclicTimers(benchmark::State& state)
{
    ph::AutoreleasePool pool;
    ph::Pointer<wf::CompositeObject> root = ph::AdoptReference(new wf::CompositeObject);
    Counter counter;
    for (int64_t i = 0; i < state.range(0); ++i) {
        ph::Pointer<wf::Invocation> action =
            ph::AdoptReference<wf::Invocation>(new wf::InvocationImplVoid<Counter>(&counter, &Counter::Tick));
        // Periods run from 0.05 to 0.14 s in ten groups (i % 10), so firings spread over frames;
        // at 16 ms a 0.05 s timer fires about every third or fourth frame.
        ph::Pointer<wf::Timer> timer = ph::AdoptReference(new wf::Timer(action.Get(), 0.05f + (i % 10) * 0.01f));
        timer->SetCyclic(true);
        root->Add(timer.Get());
    }
    root->update(0.0f);
    Measure(state, *root);
    // Keeps the tick total observable after the loop.
    benchmark::DoNotOptimize(counter.ticks);
}
BENCHMARK(BM_CyclicTimers)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

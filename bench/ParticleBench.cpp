// Particle emitters: one simulation step of a full emitter (500 particles
// moving with gravity, radial and tangential acceleration, dying and being
// replaced). The "allocs/frame" counter counts heap allocations inside the
// measured loop; it must stay 0.
#include "AllocationCounter.h"
#include "framework/media/ParticleEmitter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// An endless definition that keeps every slot busy: 2,000 particles a
// second living 0.2 to 0.4 s.
std::string WriteDefinition()
{
    unsigned char bytes[128] = {};
    auto put = [&](size_t offset, uint32_t bits) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
    };
    auto putFloat = [&](size_t offset, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(offset, bits);
    };
    put(4, 2000);
    const struct {
        size_t offset;
        float value;
    } fields[] = {{8, -1.0f},   {12, 0.2f},  {16, 0.4f},  {24, 6.28f}, {32, 50.0f},
                  {36, 150.0f}, {40, 100.0f}, {44, 200.0f}, {48, -30.0f}, {52, 30.0f},
                  {56, -20.0f}, {60, 20.0f}, {64, 1.0f},  {68, 0.2f},  {72, 0.5f},
                  {80, 2.0f},   {88, 1.0f},  {92, 0.8f},  {96, 0.3f},  {100, 1.0f},
                  {104, 1.0f},  {108, 0.2f}, {112, 0.1f}, {120, 0.5f}, {124, 0.5f}};
    for (const auto& field : fields)
        putFloat(field.offset, field.value);
    const std::string path = "/tmp/vellmoor_bench_particles.particle";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes, 1, sizeof bytes, file);
        std::fclose(file);
    }
    return path;
}

void BM_ParticleEmitterStep(benchmark::State& state)
{
    wf::ParticleEmitter emitter(WriteDefinition(), nullptr);
    emitter.SetAge(wf::ParticleEmitter::kEndless);
    for (int i = 0; i < 60; ++i)
        emitter.Update(1.0f / 60.0f);
    long allocations = 0;
    float x = 0.0f;
    for (auto _ : state) {
        const long before = AllocationCount();
        x = x > 500.0f ? 0.0f : x + 1.0f;
        emitter.MoveTo(x, 300.0f, false);
        emitter.Update(1.0f / 60.0f);
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(emitter.GetParticleCount());
    }
    state.counters["particles"] = emitter.GetParticleCount();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticleEmitterStep)->Unit(benchmark::kMicrosecond);

} // namespace

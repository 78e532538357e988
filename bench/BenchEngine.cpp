/*
 * Shares one engine core across benchmarks through a function-local static reference made on first
 * call, and starts an engine windowed, turning a missing engine or failed start into a skipped
 * benchmark.
 */
#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

Engine* SharedEngine()
{
    static pr::EngineReference engine;
    return engine.Get();
}

bool StartWindowed(const pr::EngineReference& engine, benchmark::State& state)
{
    if (!engine) {
        state.SkipWithError("no engine");
        return false;
    }
    // Overwrite flag 0 keeps a driver that is already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine->System_SetStateBool(ENGINE_WINDOWED, true);
    if (!engine->System_Initiate()) {
        state.SkipWithError(engine->System_GetErrorMessage());
        return false;
    }
    return true;
}

} // namespace bench

#pragma once

#include "render/EngineReference.h"

namespace benchmark {
class State;
} // namespace benchmark

namespace bench {

// The engine core shared by every benchmark of the run that only needs it to
// exist (scenes drawn without a window). Its reference is given back at exit.
Engine* SharedEngine();

// Starts the engine behind `engine` in a window (offscreen unless a video
// driver is chosen), with the states set beforehand. When it cannot start,
// the benchmark is skipped with the engine's message and the result is false.
bool StartWindowed(const pr::EngineReference& engine, benchmark::State& state);

} // namespace bench

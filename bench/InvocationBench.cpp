// Cost of one call into Lua through an invocation: a function held as a
// value, a method of a table given the mouse point (mouse tracking calls it
// on every move), and a global named at each call (timers, actions).
#include "foundation/GeometryBindings.h"
#include "foundation/ScriptEngine.h"
#include "foundation/Vector.h"
#include "framework/script/ScriptInvocation.h"
#include "framework/script/ScriptNamedInvocation.h"
#include "framework/script/ScriptNamedInvocationTargetArg.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

namespace {

lua_State* PreparedState()
{
    static lua_State* state = [] {
        wf::ScriptEngine& engine = wf::ScriptEngine::Instance();
        RegisterGeometryBindings(engine.GetState());
        engine.DoString("calls = 0\n"
                        "function Tick() calls = calls + 1 end\n"
                        "tracker = {}\n"
                        "function tracker:OnMove(point) self.x = point.x end");
        return engine.GetState();
    }();
    return state;
}

wf::ScriptValue Global(const char* name)
{
    lua_State* L = PreparedState();
    lua_getglobal(L, name);
    wf::ScriptValue value(L, -1);
    lua_pop(L, 1);
    return value;
}

void BM_InvokeFunctionValue(benchmark::State& state)
{
    // Invocations are counted objects: they live on the heap, as in the game.
    auto* invocation = new wf::ScriptInvocation(Global("Tick"));
    for (auto _ : state)
        invocation->Invoke();
    invocation->Release();
}
BENCHMARK(BM_InvokeFunctionValue);

void BM_InvokeMethodWithPoint(benchmark::State& state)
{
    auto* invocation = new wf::ScriptNamedInvocationTargetArg<ph::Vector<float>>("OnMove", Global("tracker"));
    ph::Vector<float> point(10, 20);
    for (auto _ : state) {
        invocation->Invoke(point);
        point.x += 1;
    }
    invocation->Release();
}
BENCHMARK(BM_InvokeMethodWithPoint);

void BM_InvokeNamedGlobal(benchmark::State& state)
{
    auto* invocation = new wf::ScriptNamedInvocation("Tick");
    for (auto _ : state)
        invocation->Invoke();
    invocation->Release();
}
BENCHMARK(BM_InvokeNamedGlobal);

} // namespace

// The script side of a frame with 1,000 to 50,000 sprite elements: the full Lua
// collection the application runs every frame, after a script created every
// sprite and let its values go (the scene keeps the sprites), or while the
// script keeps each sprite in a table of its own; a script moving every
// sprite with SetXY through the binding; and that call alone.
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "foundation/ScriptEngine.h"
#include "framework/CompositeObject.h"
#include "framework/SpriteElement.h"
#include "framework/script/CompositeObjectBindings.h"
#include "framework/script/ElementBindings.h"
#include "framework/script/ObjectBindings.h"
#include "framework/script/SpriteElementBindings.h"
#include "render/SpriteBindings.h"

#include <benchmark/benchmark.h>
#include <luabind/luabind.hpp>

#include <string>

namespace {

wf::CompositeObject* benchRoot = nullptr;

wf::CompositeObject* BenchRoot()
{
    return benchRoot;
}

lua_State* BenchState()
{
    static lua_State* state = [] {
        lua_State* L = wf::ScriptEngine::Instance().GetState();
        RegisterObjectBindings(L);
        RegisterCompositeObjectBindings(L);
        RegisterElementBindings(L);
        RegisterSpriteBindings(L);
        RegisterSpriteElementBindings(L);
        luabind::module(L)[luabind::def("BenchRoot", &BenchRoot)];
        return L;
    }();
    return state;
}

// Creates `count` sprites from Lua under a root the C++ side holds; `keep`
// keeps each in the global table SPRITES as the scene benchmark's script
// does, else its values are dropped at once.
struct ScriptScene {
    ScriptScene(int64_t count, bool keep)
    {
        lua_State* L = BenchState();
        root = ph::AdoptReference(new wf::CompositeObject);
        benchRoot = root.Get();
        ph::AutoreleasePool pool;
        const std::string script =
            "SPRITES = {} local root = BenchRoot() for i = 1, " + std::to_string(count) +
            " do local s = CreateSprite() s:SetXY(i % 1000, i % 700) root:Add(s) " +
            (keep ? "SPRITES[i] = {sprite = s, x = i % 1000, y = i % 700, vx = 1, vy = -1} " : "") +
            "end";
        ok = wf::ScriptEngine::Instance().DoString(script.c_str());
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
    }
    ~ScriptScene()
    {
        wf::ScriptEngine::Instance().DoString("SPRITES = nil");
        root->RemoveAllChildren();
        lua_gc(BenchState(), LUA_GCCOLLECT, 0);
        benchRoot = nullptr;
    }

    ph::Pointer<wf::CompositeObject> root;
    bool ok = false;
};

void FullCollection(benchmark::State& state, bool keep)
{
    ScriptScene scene(state.range(0), keep);
    if (!scene.ok) {
        state.SkipWithError("the script failed");
        return;
    }
    lua_State* L = BenchState();
    for (auto _ : state)
        lua_gc(L, LUA_GCCOLLECT, 0);
    state.counters["KiB"] = lua_gc(L, LUA_GCCOUNT, 0);
}

void BM_FullCollectionAfterScriptLetSpritesGo(benchmark::State& state)
{
    FullCollection(state, false);
}
BENCHMARK(BM_FullCollectionAfterScriptLetSpritesGo)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FullCollectionWhileScriptKeepsSprites(benchmark::State& state)
{
    FullCollection(state, true);
}
BENCHMARK(BM_FullCollectionWhileScriptKeepsSprites)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

// The scene benchmark's script step: every sprite moved and bounced.
void BM_ScriptMovesSprites(benchmark::State& state)
{
    ScriptScene scene(state.range(0), true);
    wf::ScriptEngine& engine = wf::ScriptEngine::Instance();
    if (!scene.ok || !engine.DoString("function MOVE() for i = 1, #SPRITES do "
                                      "local s = SPRITES[i] local x, y = s.x + s.vx, s.y + s.vy "
                                      "if x < 0 or x > 1000 then s.vx = -s.vx x = s.x end "
                                      "if y < 0 or y > 700 then s.vy = -s.vy y = s.y end "
                                      "s.x, s.y = x, y s.sprite:SetXY(x, y) end end")) {
        state.SkipWithError("the script failed");
        return;
    }
    for (auto _ : state)
        engine.CallFunction("MOVE");
    state.counters["calls/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScriptMovesSprites)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The binding's share of that step alone: one sprite moved many times, so the
// sprites' tables stay in the cache and the call itself is what is measured.
void BM_ScriptCallsSetXY(benchmark::State& state)
{
    ScriptScene scene(1, true);
    wf::ScriptEngine& engine = wf::ScriptEngine::Instance();
    if (!scene.ok || !engine.DoString("function MOVE() local s = SPRITES[1].sprite "
                                      "for i = 1, 10000 do s:SetXY(i, -i) end end")) {
        state.SkipWithError("the script failed");
        return;
    }
    for (auto _ : state)
        engine.CallFunction("MOVE");
    state.counters["calls/s"] =
        benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ScriptCallsSetXY)->Unit(benchmark::kMicrosecond);

} // namespace

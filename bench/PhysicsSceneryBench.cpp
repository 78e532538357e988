// Physics scenery: one frame of one cloth (columns x rows nodes with springs,
// a pinned top row and the wind, its mesh placed and drawn) and one tree
// (eight leaves on pivots in a breeze) as the garden shows them: update,
// transform and draw. The "allocs/frame" counter counts heap allocations
// inside the measured loop; it must stay 0.
#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/CompositeObject.h"
#include "game/scenery/PhysCloth.h"
#include "game/scenery/PhysTree.h"
#include "render/Animation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

struct Garden {
    Garden(int columns, int rows)
    {
        picture = ph::AdoptReference(new pr::Animation(nullptr, 1, 1.0f, 0.0f, 0.0f, 192.0f, 128.0f));
        root = ph::AdoptReference(new wf::CompositeObject());
        cloth = ph::AdoptReference(new gf::PhysCloth(picture.Get(), columns, rows, 1.0f, 0.5f, 8.0f, 0.4f, 1.0f, false));
        cloth->SetXY(600.0f, 300.0f);
        cloth->applyWind(1.0f, 0.2f, 1.0f, 20.0f, 1.5f);
        root->Add(cloth.Get());
        tree = ph::AdoptReference(new gf::PhysTree(ph::Vector<float>(0.0f, 10.0f), ph::Vector<float>(3.0f, 2.0f)));
        tree->SetXY(200.0f, 300.0f);
        for (int i = 0; i < 8; ++i)
            tree->addLeaf("leaf", ph::Vector<float>(20.0f * i, 10.0f * (i % 3)), ph::Vector<float>(0.5f, -20.0f));
        root->Add(tree.Get());
        // Past the first frames, where the world's pools and contacts grow.
        for (int stamp = 1; stamp < 60; ++stamp)
            Frame(stamp);
    }

    void Frame(int stamp)
    {
        root->update(1.0f / 60.0f);
        root->Render(stamp);
    }

    ph::AutoreleasePool pool;
    ph::Pointer<pr::Animation> picture;
    ph::Pointer<wf::CompositeObject> root;
    ph::Pointer<gf::PhysCloth> cloth;
    ph::Pointer<gf::PhysTree> tree;
};

void BM_ClothAndTreeFrame(benchmark::State& state)
{
    bench::SharedEngine();
    std::srand(1);
    Garden garden(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int stamp = 60;
    long allocations = 0;
    for (auto _ : state) {
        stamp = stamp % 100000 + 61;
        const long before = AllocationCount();
        garden.Frame(stamp);
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["nodes"] = static_cast<double>(garden.cloth->GetNodeCount());
}
// The garden's cloth, and a larger one.
BENCHMARK(BM_ClothAndTreeFrame)->Args({8, 6})->Args({16, 12})->Unit(benchmark::kMicrosecond);

} // namespace

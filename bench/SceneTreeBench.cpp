// One frame of the scene tree with 10,000 elements at mixed depths: the
// update pass, then the render pass in z order (each element computes its
// effective opacity and puts a quad through its world matrix into the
// engine's renderer), and the front-to-back hit test that hover tracking
// runs every frame. The "allocs/frame" counter counts heap allocations made
// inside the measured frames; it must stay 0.
#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/Engine.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/CompositeObject.h"
#include "framework/ElementHitTestPredicate.h"
#include "framework/GUIElement.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

Engine* g_engine = nullptr;

// Draws a 32 x 32 quad through its world matrix, as a sprite does.
class QuadElement : public wf::GUIElement {
public:
    bool update(float dt) override
    {
        if (moves_)
            SetX(GetX() + (dt * 10.0f));
        return GUIElement::update(dt);
    }

    void Draw() override
    {
        const float opacity = GetEffectiveOpacity();
        if (opacity < 1.0f / 255.0f)
            return;
        ph::Vector<float> corners[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
        ph::Matrix::TransformPoints(corners, WorldMatrix());
        Engine_Quad quad;
        const uint32_t color = (static_cast<uint32_t>(opacity * 255.0f) << 24) | 0xFFFFFF;
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = corners[i].x;
            quad.v[i].y = corners[i].y;
            quad.v[i].z = 0.5f;
            quad.v[i].col = color;
        }
        g_engine->Gfx_RenderQuad(&quad);
    }

    bool moves_ = false;
};

// A random recursive tree: every element hangs under the root or under an
// earlier element, so depths range from 1 to about twenty.
struct Scene {
    explicit Scene(int count, int movingPercent)
    {
        g_engine = bench::SharedEngine();
        root = new wf::CompositeObject;
        root->Release(); // held by the pointer
        std::mt19937 random(12345);
        std::vector<wf::Element*> elements;
        elements.reserve(count);
        for (int i = 0; i < count; ++i) {
            QuadElement* e = new QuadElement;
            e->SetXY(static_cast<float>(random() % 64), static_cast<float>(random() % 64));
            e->SetAngle(static_cast<float>(random() % 7) * 0.1f);
            e->SetZ(static_cast<int>(random() % 4) - 1);
            e->SetOpacity(0.9f);
            e->SetBounds(ph::Rect_t<float>(0, 0, 32, 32));
            e->moves_ = static_cast<int>(random() % 100) < movingPercent;
            wf::Object* parent = root.Get();
            if (!elements.empty() && random() % 10 != 0)
                parent = elements[random() % elements.size()];
            parent->Add(e);
            e->Release();
            elements.push_back(e);
        }
        // Let the first frame do the one-time sorting and compaction.
        Frame(1);
    }

    // The application opens a pool around each pass; one pool for the whole
    // run keeps the pool stack's own bookkeeping out of the figures.
    void Frame(int stamp)
    {
        root->update(0.016f);
        root->Render(stamp);
    }

    ph::AutoreleasePool pool;
    ph::Pointer<wf::CompositeObject> root;
};

void RunFrames(benchmark::State& state, int movingPercent)
{
    Scene scene(static_cast<int>(state.range(0)), movingPercent);
    int stamp = 1;
    long allocations = 0;
    for (auto _ : state) {
        stamp = stamp % 1000 + 1;
        const long before = AllocationCount();
        scene.Frame(stamp);
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["elements/s"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SceneFrameStill(benchmark::State& state)
{
    RunFrames(state, 0);
}
BENCHMARK(BM_SceneFrameStill)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A tenth of the elements move every frame; their subtrees follow.
void BM_SceneFrameMoving(benchmark::State& state)
{
    RunFrames(state, 10);
}
BENCHMARK(BM_SceneFrameMoving)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A point nothing covers: the walk visits the whole tree.
void BM_SceneHitTestMiss(benchmark::State& state)
{
    Scene scene(static_cast<int>(state.range(0)), 0);
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        wf::ElementHitTestPredicate test(-5000, -5000);
        benchmark::DoNotOptimize(wf::FindTopmostElement(scene.root.Get(), test));
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_SceneHitTestMiss)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

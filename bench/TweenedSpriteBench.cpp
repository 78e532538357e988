// Frames of 10,000 sprite elements sharing one animation, as a game scene
// holds them: still, or each moved by its own looping ping-pong tween (an
// animator child writing x and y every frame, so every world matrix and set
// of corners is rebuilt). Each frame is the update pass and the render pass
// with quads handed to the engine. The difference between the two is what
// the tweens cost. The "allocs/frame" counter must stay 0.
#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/Engine.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/Animator.h"
#include "framework/CompositeObject.h"
#include "framework/SpriteElement.h"
#include "framework/Tween.h"
#include "render/Animation.h"
#include "render/Texture.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

class OpaqueTexture : public pr::Texture {
public:
    OpaqueTexture() : pixels_(16 * 16, 0xFFFFFFFFu)
    {
        imageWidth_ = imageHeight_ = surfaceWidth_ = surfaceHeight_ = 16;
    }
    Engine_Texture* GetHandle() override { return nullptr; }
    Engine_Texture* GetNativeTexture() override { return nullptr; }
    uint32_t* Lock(const ph::Rect_t<int32_t>&, int) override { return pixels_.data(); }
    void Unlock() override {}
    bool TestPixelAlpha(const ph::Vector<int32_t>&, uint32_t) override { return true; }

private:
    std::vector<uint32_t> pixels_;
};

void SpriteFrames(benchmark::State& state, bool tweened)
{
    Engine* engine = bench::SharedEngine();
    benchmark::DoNotOptimize(engine);
    ph::AutoreleasePool pool;
    auto texture = ph::AdoptReference(new OpaqueTexture());
    auto animation =
        ph::AdoptReference(new pr::Animation(texture.Get(), 1, 1.0f, 0.0f, 0.0f, 16.0f, 16.0f));
    auto root = ph::AdoptReference(new wf::CompositeObject());
    std::mt19937 random(99);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto sprite = ph::AdoptReference(new wf::SpriteElement());
        sprite->SetAnimation(animation.Get());
        sprite->SetXY(float(random() % 1008), float(random() % 752));
        sprite->SetBlendColor(0xFF000000u | (random() & 0xFFFFFFu));
        root->Add(sprite.Get());
        if (tweened) {
            wf::Animator* tween = wf::moveElementTo(sprite.Get(), 1.0f + float(random() % 200) / 100.0f,
                                                    float(random() % 1008), float(random() % 752));
            tween->SetMode(wf::Animator::kPingPong | wf::Animator::kLoop);
        }
    }
    int stamp = 1;
    root->update(0.0f);
    root->Render(stamp);
    long allocations = 0;
    for (auto _ : state) {
        ++stamp;
        const long before = AllocationCount();
        root->update(0.016f);
        root->Render(stamp);
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["sprites/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_StillSpritesFrame(benchmark::State& state)
{
    SpriteFrames(state, false);
}
BENCHMARK(BM_StillSpritesFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweenedSpritesFrame(benchmark::State& state)
{
    SpriteFrames(state, true);
}
BENCHMARK(BM_TweenedSpritesFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

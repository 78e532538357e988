// Sprite elements: one frame of 10,000 moving, rotating sprite elements
// sharing a few animations (animation step, transform with corners and
// bounds, quad with blend colour and opacity handed to the engine), and the
// per-pixel hit test of rotated elements over a texture's alpha. The
// "allocs/frame" counter counts heap allocations inside the measured loop;
// it must stay 0.
#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "engine/Engine.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/CompositeObject.h"
#include "framework/SpriteElement.h"
#include "render/Animation.h"
#include "render/Texture.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A 64 x 64 texture in memory with a transparent left half.
class MemoryTexture : public pr::Texture {
public:
    // Sets image and surface sizes alike to 64, so the texture reports no padding; pixel i lies in
    // column i % 64, so columns 0 to 31 get alpha 0 and columns 32 to 63 alpha 0xFF.
    MemoryTexture() : pixels_(64 * 64)
    {
        imageWidth_ = imageHeight_ = surfaceWidth_ = surfaceHeight_ = 64;
        for (size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = (i % 64) < 32 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    }
    Engine_Texture* GetHandle() override { return nullptr; }
    Engine_Texture* GetNativeTexture() override { return nullptr; }
    uint32_t* Lock(const ph::Rect_t<int32_t>&, int) override { return pixels_.data(); }
    void Unlock() override {}
    // Alpha is the top byte of the row-major pixel: point (40, 10) reads index 680, column 40,
    // alpha 0xFF, and passes any minAlpha; column 10 passes only minAlpha 0.
    bool TestPixelAlpha(const ph::Vector<int32_t>& p, uint32_t minAlpha) override
    {
        return (pixels_[p.y * 64 + p.x] >> 24) >= minAlpha;
    }

private:
    std::vector<uint32_t> pixels_;
};


struct SpriteScene {
    explicit SpriteScene(int count)
    {
        texture = ph::AdoptReference(new MemoryTexture());
        // Four animations shared by all elements; element i takes animation i % 4, so element 5
        // uses the second.
        for (int i = 0; i < 4; ++i) {
            animations.push_back(
                ph::AdoptReference(new pr::Animation(texture.Get(), 4, 12.0f, 0.0f, 0.0f, 16.0f, 16.0f)));
            animations.back()->Play();
        }
        root = ph::AdoptReference(new wf::CompositeObject());
        std::mt19937 random(54321);
        for (int i = 0; i < count; ++i) {
            // The created reference is adopted by this pointer; the root's reference from Add
            // keeps the element alive after the pointer ends, which is why the raw pointers in
            // elements stay valid.
            auto element = ph::AdoptReference(new wf::SpriteElement());
            element->SetAnimation(animations[i % animations.size()].Get());
            element->SetXY(static_cast<float>(random() % 800), static_cast<float>(random() % 600));
            // Angles from 0 to 6.27 radians, about one full turn; opacities on the next line run
            // from 0.5 to 0.99.
            element->SetAngle(static_cast<float>(random() % 628) * 0.01f);
            element->SetOpacity(0.5f + static_cast<float>(random() % 50) * 0.01f);
            // Every third element (0, 3, 6, ...) also carries a blend colour, so both quad colour
            // paths are measured.
            if (i % 3 == 0)
                element->SetBlendColor(0x80FF8040);
            root->Add(element.Get());
            elements.push_back(element.Get());
        }
        // The setup frame uses stamp 1 outside any measured loop.
        Frame(1);
    }

    void Frame(int stamp)
    {
        // Turning every element each frame leaves no element unchanged between frames.
        for (wf::SpriteElement* element : elements)
            element->SetAngle(element->GetAngle() + 0.01f);
        root->update(0.016f);
        root->Render(stamp);
    }

    ph::AutoreleasePool pool;
    ph::Pointer<MemoryTexture> texture;
    std::vector<ph::Pointer<pr::Animation>> animations;
    ph::Pointer<wf::CompositeObject> root;
    std::vector<wf::SpriteElement*> elements; // held by the root
};

void BM_SpriteElementFrame(benchmark::State& state)
{
    // Called for its effect before the scene is built and rendered; its result is not needed here.
    bench::SharedEngine();
    SpriteScene scene(static_cast<int>(state.range(0)));
    int stamp = 1;
    long allocations = 0;
    for (auto _ : state) {
        // Starting from 1 the stamps run 3, 5, ..., 999, 1001, then 3 again: odd, different from
        // the frame before and never the setup's 1.
        stamp = stamp % 1000 + 2;
        const long before = AllocationCount();
        scene.Frame(stamp);
        // Only allocations inside Frame are counted, so setup in the constructor is excluded.
        allocations += AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    // The iteration-invariant rate multiplies the element count by iterations and divides by time,
    // giving elements per second.
    state.counters["elements/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpriteElementFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SpriteElementPixelHitTest(benchmark::State& state)
{
    bench::SharedEngine();
    // The 4096 points are drawn before the loop so the generator stays out of the timing;
    // iteration 4097 reuses the first point.
    SpriteScene scene(1000);
    std::mt19937 random(7);
    std::vector<ph::Vector<float>> points(4096);
    for (ph::Vector<float>& p : points)
        p = ph::Vector<float>(static_cast<float>(random() % 800), static_cast<float>(random() % 600));
    size_t next = 0;
    long hits = 0;
    for (auto _ : state) {
        const ph::Vector<float>& p = points[next++ % points.size()];
        for (wf::SpriteElement* element : scene.elements)
            hits += element->HitTest(p.x, p.y) ? 1 : 0;
    }
    // Summing results and keeping hits stops the compiler dropping the HitTest calls.
    benchmark::DoNotOptimize(hits);
    state.counters["tests/s"] = benchmark::Counter(
        static_cast<double>(scene.elements.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SpriteElementPixelHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

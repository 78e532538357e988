// Per-frame costs of the render layer that do not depend on the device: the
// conversion of one decoded video frame, stepping a scene's worth of
// animations, and placing transformed sprite quads (the draw call itself is
// the engine's and is measured with the engine).
#include "render/Animation.h"
#include "render/YuvConversion.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_ConvertYuvFrame(benchmark::State& state)
{
    const int width = 640;
    const int height = 480;
    std::vector<uint8_t> frame(size_t(width) * height * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i * 31);
    std::vector<uint8_t> surface(size_t(1024) * 512 * 4);
    for (auto _ : state) {
        pr::ConvertYuvFrame(surface.data(), frame.data(), width, height, 1024 - width);
        benchmark::DoNotOptimize(surface.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame.size()));
}
BENCHMARK(BM_ConvertYuvFrame);

void BM_UpdateAnimations(benchmark::State& state)
{
    std::vector<pr::Animation*> animations;
    for (int i = 0; i < 500; ++i) {
        // Without a texture the stepping runs and SetFrame returns at once;
        // the stepping is what is measured.
        pr::Animation* animation = new pr::Animation(nullptr, 8, 24, 0, 0, 32, 32);
        animation->SetMode(i % 8);
        animation->Play();
        animations.push_back(animation);
    }
    for (auto _ : state) {
        for (pr::Animation* animation : animations)
            animation->Update(1.0f / 60.0f);
    }
    for (pr::Animation* animation : animations)
        animation->Release();
    state.SetItemsProcessed(int64_t(state.iterations()) * 500);
}
BENCHMARK(BM_UpdateAnimations);

void BM_RenderTransformed(benchmark::State& state)
{
    pr::Sprite* sprite = new pr::Sprite(nullptr, 0, 0, 32, 32);
    sprite->SetHotSpot(16, 16);
    float angle = 0.0f;
    for (auto _ : state) {
        sprite->RenderTransformed(100, 100, angle, 1.5f);
        angle += 0.01f;
        benchmark::DoNotOptimize(sprite->GetRenderQuad());
    }
    sprite->Release();
}
BENCHMARK(BM_RenderTransformed);

} // namespace

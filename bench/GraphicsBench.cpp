// Cost of drawing sprites: quads handed to Gfx_RenderQuad and batched on the
// CPU (against a device that draws nothing), beside a plain copy of the same
// vertex bytes as the physical limit; and whole frames of 10,000 small
// sprites drawn headless through OpenGL with the vertical sync off.
#include "BenchEngine.h"
#include "engine/Engine_Impl.h"
#include "platform/GraphicsDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A device that keeps buffers and textures in memory and draws nothing.
class NullDevice : public platform::GraphicsDevice {
public:
    // Lock hands out the vector's own storage, so batching still writes real memory; Unlock
    // ignores how many bytes were written.
    class Buffer : public platform::GpuBuffer {
    public:
        explicit Buffer(size_t size) : GpuBuffer(size), bytes_(size) {}
        void* Lock() override { return bytes_.data(); }
        void Unlock(size_t) override {}

    private:
        std::vector<unsigned char> bytes_;
    };
    // Pixel reads and writes report success without copying anything.
    class Texture : public platform::GpuTexture {
    public:
        Texture(int w, int h, platform::PixelFormat format, bool target)
            : GpuTexture(w, h, format, 1, target)
        {
        }

    protected:
        bool ReadPixels(int, int, int, int, uint32_t*, int) override { return true; }
        bool WritePixels(int, int, int, int, const uint32_t*, int) override { return true; }
    };
    class Depth : public platform::GpuDepthBuffer {
    public:
        Depth(int w, int h) : GpuDepthBuffer(w, h) {}
    };

    // Only the texture-stage count is set; the other fields keep their defaults.
    platform::AdapterInfo GetAdapterInfo() const override
    {
        platform::AdapterInfo info;
        info.maxSimultaneousTextures = 2;
        return info;
    }
    platform::DeviceStatus CheckStatus() override { return platform::DeviceStatus::Ready; }
    // Kept so that GetSettings returns the settings of the last reset.
    bool Reset(const platform::PresentationSettings& s) override
    {
        settings_ = s;
        return true;
    }
    const platform::PresentationSettings& GetSettings() const override { return settings_; }
    void SimulateLoss(int) override {}
    void Finish() override {}
    bool Present() override { return true; }
    // No pixels exist, so reading the back buffer always fails.
    bool ReadBackBuffer(std::vector<uint32_t>&, int&, int&) override { return false; }
    std::unique_ptr<platform::GpuBuffer> CreateVertexBuffer(size_t bytes) override
    {
        return std::make_unique<Buffer>(bytes);
    }
    std::unique_ptr<platform::GpuBuffer> CreateIndexBuffer(size_t bytes) override
    {
        return std::make_unique<Buffer>(bytes);
    }
    // The trailing int is ignored.
    std::unique_ptr<platform::GpuTexture> CreateTexture(int w, int h, platform::PixelFormat f,
                                                        int) override
    {
        return std::make_unique<Texture>(w, h, f, false);
    }
    std::unique_ptr<platform::GpuTexture> CreateRenderTarget(int w, int h,
                                                             platform::PixelFormat f) override
    {
        return std::make_unique<Texture>(w, h, f, true);
    }
    std::unique_ptr<platform::GpuDepthBuffer> CreateDepthBuffer(int w, int h) override
    {
        return std::make_unique<Depth>(w, h);
    }
    bool SetRenderTarget(platform::GpuTexture*, platform::GpuDepthBuffer*) override
    {
        return true;
    }
    void SetViewport(int, int, int, int) override {}
    void Clear(uint32_t, bool) override {}
    void SetView(const platform::Matrix4&) override {}
    void SetProjection(const platform::Matrix4&) override {}
    void SetBlendFactors(platform::BlendFactor, platform::BlendFactor) override {}
    void SetDepthWrite(bool) override {}
    void SetDepthTest(bool) override {}
    void SetStage0Operation(platform::ColorOperation) override {}
    void SetStage0Sampling(bool, bool) override {}
    void SetStage1Modulation(bool, bool) override {}
    void SetStage1Transform(float, float, float, float) override {}
    void SetTexture(int, platform::GpuTexture*) override {}
    void SetVertexBuffer(platform::GpuBuffer*) override {}
    void SetIndexBuffer(platform::GpuBuffer*) override {}
    void Draw(platform::Primitive, int) override {}

private:
    platform::PresentationSettings settings_;
};

// Small sprites spread over an 800 x 600 screen, all of one texture.
std::vector<Engine_Quad> MakeSprites(size_t count, Engine_Texture* tex)
{
    std::vector<Engine_Quad> quads(count);
    // A fixed seed and an integer generator give the same layout on every run.
    uint32_t seed = 12345;
    for (Engine_Quad& quad : quads) {
        seed = seed * 214013u + 2531011u;
        // 784 = 800 - 16 and 584 = 600 - 16 keep each 16-pixel sprite on screen: the largest x,
        // 783, puts the right edge at 799.
        const float x = static_cast<float>((seed >> 8) % 784);
        const float y = static_cast<float>((seed >> 20) % 584);
        // Corners go top-left, top-right, bottom-right, bottom-left; tx is 1 on corners 1 and 2
        // and ty is 1 on corners 2 and 3, so each quad shows the whole texture.
        const float xs[4] = {x, x + 16, x + 16, x};
        const float ys[4] = {y, y, y + 16, y + 16};
        for (int i = 0; i < 4; ++i) {
            quad.v[i].x = xs[i];
            quad.v[i].y = ys[i];
            quad.v[i].col = 0xFFFFFFFF;
            quad.v[i].tx = (i == 1 || i == 2) ? 1.0f : 0.0f;
            quad.v[i].ty = i >= 2 ? 1.0f : 0.0f;
        }
        quad.tex = tex;
        quad.blend = BLEND_ALPHA;
    }
    return quads;
}

void BM_SubmitQuads(benchmark::State& state)
{
    // The cast reaches Gfx_SetDeviceFactory. It is set before Gfx_Init, so the device that Init
    // creates comes from this factory as a NullDevice.
    const pr::EngineReference reference;
    auto* engine = static_cast<Engine_Impl*>(reference.Get());
    engine->System_SetStateBool(ENGINE_WINDOWED, true);
    engine->Gfx_SetDeviceFactory(
        [](platform::Window*, const platform::PresentationSettings&, std::string*) {
            return std::make_unique<NullDevice>();
        });
    if (!engine->Gfx_Init()) {
        state.SkipWithError("no device");
        return;
    }
    Engine_Texture* tex = engine->Texture_Create(16, 16);
    const std::vector<Engine_Quad> quads = MakeSprites(4096, tex);
    // One scene spans the whole loop, so each iteration times exactly one Gfx_RenderQuad call.
    engine->Gfx_BeginScene(nullptr);
    size_t next = 0;
    for (auto _ : state) {
        engine->Gfx_RenderQuad(&quads[next]);
        // & 4095 wraps over the 4,096 quads because the count is a power of two: index 4095 steps
        // to 0.
        next = (next + 1) & 4095;
    }
    // Ending the scene after the loop keeps its cost out of the timing.
    engine->Gfx_EndScene();
    state.SetItemsProcessed(state.iterations());
    // The bytes per item are the four vertices of one quad.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(quads[0].v)));
}
BENCHMARK(BM_SubmitQuads);

// The same vertex bytes copied into a 4000-vertex array, wrapping as a
// batch would: what the submission cannot beat.
void BM_CopyQuadBytes(benchmark::State& state)
{
    const std::vector<Engine_Quad> quads = MakeSprites(4096, nullptr);
    // 4,000 vertices hold 1,000 quads; slot wraps after 999, so the last copy fills vertices 3996
    // to 3999.
    std::vector<Engine_Vertex> buffer(4000);
    size_t next = 0;
    size_t slot = 0;
    for (auto _ : state) {
        std::memcpy(&buffer[slot * 4], quads[next].v, sizeof(quads[next].v));
        // Makes the copied bytes count as observed, so the memcpy is not removed.
        benchmark::ClobberMemory();
        next = (next + 1) & 4095;
        slot = slot == 999 ? 0 : slot + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(quads[0].v)));
}
BENCHMARK(BM_CopyQuadBytes);

void BM_FrameOf10000Sprites(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // An engine left by an earlier benchmark (its texture cache keeps it for
    // the process) has another window: nothing would be drawn here.
    if (Engine_Impl::Instance()) {
        state.SkipWithError("needs a fresh engine: run it alone (--benchmark_filter=FrameOf)");
        return;
    }
    const pr::EngineReference engine;
    // Set before the engine starts, like the other states StartWindowed expects beforehand.
    engine->System_SetStateInt(ENGINE_FPS, 0); // no vertical sync
    if (!bench::StartWindowed(engine, state))
        return;
    Engine_Texture* tex = engine->Texture_Create(16, 16);
    // The texture is filled only when the lock succeeds; every third texel (i % 3 == 0) gets the
    // second colour, the rest the first.
    if (uint32_t* texels = engine->Texture_Lock(tex, false, 0, 0, 0, 0)) {
        for (int i = 0; i < 256; ++i)
            texels[i] = (i % 3) ? 0xFFC08040 : 0x80FFFFFF;
        engine->Texture_Unlock(tex);
    }
    const std::vector<Engine_Quad> quads = MakeSprites(10000, tex);
    for (auto _ : state) {
        // A scene that cannot begin stops the loop with an error rather than timing empty frames.
        if (!engine->Gfx_BeginScene(nullptr)) {
            state.SkipWithError("no scene");
            break;
        }
        engine->Gfx_Clear(0xFF000000);
        for (const Engine_Quad& quad : quads)
            engine->Gfx_RenderQuad(&quad);
        engine->Gfx_EndScene();
    }
    // Items count sprites, 10,000 per frame.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(quads.size()));
}
// UseRealTime reports wall-clock time per frame, which includes time the thread spends waiting
// rather than computing.
BENCHMARK(BM_FrameOf10000Sprites)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Movie playback against real time: a 640 x 480, 25 frames-per-second Ogg
// Theora movie (made by our encoder at the start) decoded frame by frame and
// each frame uploaded into a video texture through OpenGL (offscreen). The
// "x_realtime" counter is how many seconds of movie one second plays; at
// least 4 leaves the frame most of its time for everything else.
// "allocs_per_frame" counts heap allocations while frames are decoded and
// uploaded (after the clip has started).
#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "foundation/Data.h"
#include "foundation/MemoryReader.h"
#include "framework/media/TheoraVideoClip.h"
#include "render/EngineRenderer.h"
#include "render/VideoTexture.h"

#include "TheoraWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFps = 25;
constexpr int kFrames = 75;

// Three seconds of moving content: a drifting gradient, a circle crossing
// the picture and some grain, so that every frame holds new detail.
ph::Pointer<ph::Data<char>> MakeMovie()
{
    moviegen::TheoraWriter::Format format;
    format.width = kWidth;
    format.height = kHeight;
    format.fpsNumerator = kFps;
    moviegen::TheoraWriter writer(format);
    moviegen::YuvPicture picture(kWidth, kHeight);
    uint32_t seed = 7;
    for (int n = 0; n < kFrames; ++n) {
        const int cx = 80 + n * 6, cy = 240 + int(120 * std::sin(n * 0.1));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int grain = int(seed >> 28) - 8;
                const bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) < 60 * 60;
                const int r = inside ? 230 : (x + n * 4) % 256;
                const int g = inside ? 180 : (y * 255) / kHeight;
                const int b = inside ? 40 : 128 + grain * 4;
                picture.SetRgb(x, y, r + grain, g + grain, b);
            }
        writer.AddFrame(picture);
    }
    writer.Finish();
    const std::vector<uint8_t>& bytes = writer.Bytes();
    ph::Pointer<ph::Data<char>> data = ph::AdoptReference(new ph::Data<char>(uint32_t(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), data->GetData());
    return data;
}

void BM_PlayMovie640x480(benchmark::State& state)
{
    const pr::EngineReference engine;
    if (!bench::StartWindowed(engine, state))
        return;
    {
        ph::Pointer<pr::Renderer> renderer = ph::AdoptReference<pr::Renderer>(new pr::EngineRenderer());
        ph::Pointer<pr::VideoTexture> texture = renderer->CreateWhiteTexture(kWidth, kHeight);
        const ph::Pointer<ph::Data<char>> movie = MakeMovie();
        int shown = 0;
        long allocations = 0;
        for (auto _ : state) {
            ph::Pointer<ph::IInputStream> stream =
                ph::AdoptReference<ph::IInputStream>(new ph::MemoryReader(movie.Get()));
            ph::Pointer<wf::TheoraVideoClip> clip = wf::TheoraVideoClip::Create(stream.Get(), false);
            // One request per frame time, as a game at the movie's rate asks.
            const long before = AllocationCount();
            for (int n = 1; n < kFrames; ++n) {
                if (ph::Pointer<wf::VideoFrame> frame = clip->GetFrameAt(float(n) / kFps)) {
                    texture->UploadVideoFrame(reinterpret_cast<const uint8_t*>(frame->GetData()));
                    ++shown;
                }
            }
            allocations += AllocationCount() - before;
        }
        if (shown != int(state.iterations()) * (kFrames - 1))
            state.SkipWithError("frames were missing");
        state.counters["x_realtime"] = benchmark::Counter(
            double(state.iterations()) * kFrames / kFps, benchmark::Counter::kIsRate);
        state.counters["allocs_per_frame"] = shown ? double(allocations) / shown : 0.0;
        state.SetItemsProcessed(int64_t(shown));
    }
}
BENCHMARK(BM_PlayMovie640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

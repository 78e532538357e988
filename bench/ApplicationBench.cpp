// One frame of a started application headless (offscreen window, the real
// device): the tick (hover tracking over the scene, audio, the scene's
// update, the full script collection), one mouse-move event through hover
// tracking and the responder chain, and the render of 1,000 sprite elements
// sharing one animation. The "allocs/frame" counter counts heap allocations
// inside the measured loop.
#include "AllocationCounter.h"
#include "engine/Engine_Impl.h"
#include "foundation/AutoreleasePool.h"
#include "foundation/Pointer.h"
#include "framework/Application.h"
#include "framework/InputEvent.h"
#include "framework/SpriteElement.h"
#include "render/Animation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace {

class BenchApplication : public wf::Application {
public:
    explicit BenchApplication(const std::string& dataFolder) { userDataFolder_ = dataFolder; }
};

void ApplicationFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("VELLMOOR_DESKTOP_SIZE", "1920x1080", 1);
    char pattern[] = "/tmp/vellmoor-bench-XXXXXX";
    const char* dataFolder = mkdtemp(pattern);
    if (!dataFolder) {
        state.SkipWithError("no temporary folder");
        return;
    }

    auto application = std::make_unique<BenchApplication>(std::string(dataFolder) + "/");
    Engine_Impl::Instance()->System_SetStateString(ENGINE_APPPATH, VELLMOOR_SOURCE_DIR "/");
    if (!application->Init()) {
        state.SkipWithError("the application did not start");
        return;
    }
    {
        ph::AutoreleasePool pool;
        ph::Pointer<pr::Animation> lamp(new pr::Animation("data/textures/glow", false));
        lamp->Release();
        std::mt19937 random(2024);
        for (int i = 0; i < 1000; ++i) {
            ph::Pointer<wf::SpriteElement> element(new wf::SpriteElement);
            element->Release();
            element->SetAnimation(lamp.Get());
            element->SetXY(float(random() % 800), float(random() % 600));
            element->SetZ(int(random() % 10));
            application->Add(element.Get());
        }
    }

    Engine_InputEvent move{};
    move.type = ENGINE_INPUT_MOUSEMOVE;
    wf::RunLoop* loop = application->GetRunLoop();
    int frame = 0;
    // Warm-up: first textures, first sorts, pool storage.
    for (int i = 0; i < 3; ++i) {
        application->RunLoopTick(loop, 0.016f);
        application->RenderFrame();
    }

    const long before = AllocationCount();
    for (auto _ : state) {
        move.x = float(frame % 800);
        move.y = float((frame * 7) % 600);
        ++frame;
        application->RunLoopTick(loop, 0.016f);
        wf::InputEvent event(move);
        application->HandleEvent(loop, &event);
        application->RenderFrame();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));

    application.reset();
    std::error_code error;
    std::filesystem::remove_all(dataFolder, error);
}
BENCHMARK(ApplicationFrame)->Unit(benchmark::kMicrosecond);

} // namespace

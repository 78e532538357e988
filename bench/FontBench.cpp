// Per-frame text costs of the system font without a device: laying out and
// submitting a line of glyphs, measuring, and word-wrapping a paragraph into
// a box (the wrap re-measures from each line start per word). Allocations
// per iteration are reported: a label drawn every frame should make none.
#include "AllocationCounter.h"
#include "render/EngineReference.h"
#include "render/Font.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char* const kLine = "The lamp gutters; somewhere below, a door closes.";
const char* const kParagraph =
    "The study smells of candle smoke and old paper. A letter lies on the desk, its wax seal "
    "broken, the handwriting cramped and hurried. Beyond the window the fog drifts over the "
    "moor, and the bell in the hollow has not rung for a hundred years.";

// The demo font, loaded from the source tree (no pages without a device:
// glyphs are untextured quads, which costs the same to lay out).
pr::Font& SystemFont()
{
    static pr::Font* font = [] {
        const pr::EngineReference engine;
        engine->System_SetStateString(ENGINE_APPPATH, VELLMOOR_SOURCE_DIR "/");
        return new pr::Font("data/fonts/SystemFont.fnt");
    }();
    return *font;
}

void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs/iter"] =
        benchmark::Counter(double(AllocationCount() - before) / double(state.iterations()));
}

void BM_FontRenderLine(benchmark::State& state)
{
    pr::Font& font = SystemFont();
    font.Render(0, 0, pr::TEXT_CENTER, kLine);
    const long before = AllocationCount();
    for (auto _ : state)
        font.Render(320, 200, pr::TEXT_CENTER, kLine);
    ReportAllocations(state, before);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(std::string(kLine).size()));
}
BENCHMARK(BM_FontRenderLine);

void BM_FontMeasureLine(benchmark::State& state)
{
    pr::Font& font = SystemFont();
    font.GetStringWidth(kLine);
    const long before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(font.GetStringWidth(kLine));
    ReportAllocations(state, before);
}
BENCHMARK(BM_FontMeasureLine);

void BM_FontPrintfBoxParagraph(benchmark::State& state)
{
    pr::Font& font = SystemFont();
    font.PrintfBox(0, 0, 300, 200, pr::TEXT_MIDDLE, "%s", kParagraph);
    const long before = AllocationCount();
    for (auto _ : state)
        font.PrintfBox(100, 100, 300, 200, pr::TEXT_CENTER | pr::TEXT_MIDDLE, "%s", kParagraph);
    ReportAllocations(state, before);
}
BENCHMARK(BM_FontPrintfBoxParagraph);

} // namespace

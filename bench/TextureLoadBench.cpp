// Cost of loading one picture as a texture from each file format the game
// reads: the 1024 x 768 study background as its JPEG, as a PNG, and as DDS
// files (DXT1, DXT5, uncompressed A8R8G8B8), made in memory from the same
// pixels. Decoding alone, and decoding plus the upload through a headless
// OpenGL device.
#include "BenchEngine.h"
#include "platform/ImageCodec.h"

#include <benchmark/benchmark.h>
#include <squish.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

// Appends the low byte first: 0x1007 becomes 07 10 00 00.
void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char(value >> (8 * i));
}

// Builds the four-byte magic and 31 little-endian words, 128 bytes in all, giving height before
// width.
std::string DdsHeader(int width, int height, uint32_t pixelFlags, const char* fourCc)
{
    std::string out = "DDS ";
    for (uint32_t word : {124u, 0x1007u, uint32_t(height), uint32_t(width), 0u, 0u, 0u})
        Put32(out, word);
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);
    Put32(out, pixelFlags);
    // Takes exactly four bytes: the code's first four characters, or four zero bytes when fourCc
    // is null.
    out.append(fourCc ? fourCc : std::string(4, '\0'), 0, 4);
    // With a code the five words after it are zero; without one they are the bit count 32 and four
    // masks.
    if (fourCc) {
        for (int i = 0; i < 5; ++i)
            Put32(out, 0);
    } else {
        for (uint32_t word : {32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
            Put32(out, word);
    }
    Put32(out, 0x1000);
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    return out;
}

// Every file, by name, made once.
const std::map<std::string, std::string>& Files()
{
    // Built on the first call only; every benchmark after that reads the same strings.
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> made;
        std::ifstream in(std::string(VELLMOOR_SOURCE_DIR) + "/data/textures/study_bg.jpg",
                         std::ios::binary);
        made["jpeg"] = std::string(std::istreambuf_iterator<char>(in), {});
        platform::Image image;
        // When the JPEG cannot be read or decoded, only the "jpeg" entry is made.
        if (!platform::DecodeImage(made["jpeg"].data(), made["jpeg"].size(), image))
            return made;
        const int w = image.width, h = image.height;
        std::string rgba;
        // Reorders each ARGB word into R, G, B, A bytes for the encoders: 0x80FF4020 becomes FF 40
        // 20 80.
        for (uint32_t argb : image.pixels)
            for (int shift : {16, 8, 0, 24})
                rgba += char(argb >> shift);
        std::string png;
        // A captureless lambda converts to the function pointer this call takes; context is &png,
        // and the row stride is w * 4 bytes.
        stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<std::string*>(context)->append(static_cast<char*>(data), size_t(size));
            },
            &png, w, h, 4, rgba.data(), w * 4);
        made["png"] = png;
        for (const auto& [name, flags] : {std::pair<std::string, int>{"dds-dxt1", squish::kDxt1},
                                          {"dds-dxt5", squish::kDxt5}}) {
            // For a 1024 x 768 image this is 49152 blocks: 393216 bytes for DXT1, 786432 for DXT5.
            std::string blocks(size_t(squish::GetStorageRequirements(w, h, flags)), '\0');
            squish::CompressImage(reinterpret_cast<const squish::u8*>(rgba.data()), w, h,
                                  &blocks[0], flags);
            made[name] = DdsHeader(w, h, 0x4, name == "dds-dxt1" ? "DXT1" : "DXT5") + blocks;
        }
        std::string raw = DdsHeader(w, h, 0x41, nullptr);
        // Each pixel is written as its whole ARGB word, in the order the masks written by
        // DdsHeader describe.
        for (uint32_t argb : image.pixels)
            Put32(raw, argb);
        made["dds-argb"] = raw;
        return made;
    }();
    return files;
}

// DenseRange(0, 4) indexes this table: range 2 selects "dds-dxt1".
const char* const kFormats[] = {"jpeg", "png", "dds-dxt1", "dds-dxt5", "dds-argb"};

void BM_DecodeTexture(benchmark::State& state)
{
    const std::string& file = Files().at(kFormats[state.range(0)]);
    state.SetLabel(kFormats[state.range(0)]);
    platform::Image image;
    for (auto _ : state) {
        if (!platform::DecodeImage(file.data(), file.size(), image)) {
            state.SkipWithError("cannot decode");
            break;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    // Throughput counts encoded file bytes, so formats with larger files show higher byte rates.
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}
BENCHMARK(BM_DecodeTexture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_LoadTexture(benchmark::State& state)
{
    const std::string& file = Files().at(kFormats[state.range(0)]);
    state.SetLabel(kFormats[state.range(0)]);
    const pr::EngineReference engine;
    // When the windowed start reports false, the benchmark returns before measuring.
    if (!bench::StartWindowed(engine, state))
        return;
    for (auto _ : state) {
        // Each iteration loads and frees one texture, so only one is held at a time.
        Engine_Texture* texture =
            engine->Texture_Load(file.data(), uint32_t(file.size()), false);
        if (!texture) {
            state.SkipWithError("cannot load");
            break;
        }
        engine->Texture_Free(texture);
    }
}
// Real time is used so time spent waiting on the device is counted.
BENCHMARK(BM_LoadTexture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

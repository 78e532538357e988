// Cost of opening data files: exact paths, paths found only case-insensitively
// (data named for a case-insensitive file system), and missing files, which
// texture-name probing asks for often. Also the checksum of a profile-sized
// buffer.
#include "foundation/Crc32.h"
#include "foundation/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

void RemoveDataFolder();

// A data folder of 200 files, made once per process and removed at exit.
const std::string& DataFolder()
{
    // Never destroyed, so the removal at exit can still use it.
    static const std::string* folder = new std::string([] {
        std::string pattern = "/tmp/vellmoor-bench-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            std::abort();
        const std::string base = pattern + "/";
        mkdir((base + "Data").c_str(), 0777);
        mkdir((base + "Data/Textures").c_str(), 0777);
        for (int i = 0; i < 200; ++i)
            std::ofstream(base + "Data/Textures/Picture" + std::to_string(i) + ".png") << "x";
        return base;
    }());
    static const bool removedAtExit = std::atexit(RemoveDataFolder) == 0;
    (void)removedAtExit;
    return *folder;
}

void RemoveDataFolder()
{
    nftw(DataFolder().c_str(),
         [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
         FTW_DEPTH | FTW_PHYS);
}

void FindFile(benchmark::State& state, const char* path)
{
    ph::FileSystem files;
    files.SetBasePath(DataFolder());
    for (auto _ : state)
        benchmark::DoNotOptimize(files.Exists(path, false));
}

void Crc32(benchmark::State& state)
{
    const std::vector<char> bytes(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(ph::Crc32(static_cast<uint32_t>(bytes.size()), bytes.data()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(FindFile, exact, "Data/Textures/Picture150.png");
BENCHMARK_CAPTURE(FindFile, otherCase, "data/textures/picture150.PNG");
BENCHMARK_CAPTURE(FindFile, missing, "Data/Textures/Picture150.jpg");
BENCHMARK(Crc32)->Arg(64 << 10);

#include "fuzz/FuzzSupport.h"

#include "foundation/Log.h"
#include "tests/support/LeakSuppressions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

// The same allowances as the test programs: the Vorbis decoder inside the
// sound library leaks its header state on some malformed files.
extern "C" const char* __lsan_default_suppressions()
{
    return LeakSuppressions();
}

extern "C" const char* __asan_default_options()
{
    return SanitizerOptions();
}

namespace fuzz {
namespace {

std::string MakeScratchFolder()
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("vellmoor-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

void RemoveScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

} // namespace

const std::string& ScratchFolder()
{
    static const std::string folder = MakeScratchFolder();
    return folder;
}

void Setup()
{
    // Below the error level: no line is built or written.
    ph::SetLogVerbosity(-1);
    ScratchFolder();
    std::atexit(RemoveScratchFolder);
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}

ph::Pointer<ph::Data<char>> CopyInput(const uint8_t* data, size_t size)
{
    ph::Pointer<ph::Data<char>> bytes = ph::AdoptReference(new ph::Data<char>(size));
    if (size > 0)
        std::memcpy(bytes->GetData(), data, size);
    return bytes;
}

} // namespace fuzz

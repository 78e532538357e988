#include "foundation/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#endif

namespace ph {

#if defined(__SANITIZE_ADDRESS__)
namespace {

// Whether every thread but this one is asleep. A thread joined a moment ago
// runs on in the kernel until it is gone; the checker must not stop it then.
bool OtherThreadsAsleep()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return true;
    const long self = static_cast<long>(gettid());
    bool asleep = true;
    while (const dirent* entry = readdir(tasks)) {
        const long id = std::strtol(entry->d_name, nullptr, 10);
        if (id <= 0 || id == self)
            continue;
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%ld/stat", id);
        FILE* file = std::fopen(path, "r");
        if (!file)
            continue; // gone already
        char stat[512] = {};
        const size_t size = std::fread(stat, 1, sizeof(stat) - 1, file);
        std::fclose(file);
        stat[size] = '\0';
        // "id (name) state ...": the name may hold anything, even ')'.
        const char* end = std::strrchr(stat, ')');
        if (end && (end[2] == 'R' || end[2] == 'D')) {
            asleep = false;
            break;
        }
    }
    closedir(tasks);
    return asleep;
}

} // namespace
#endif

void CheckLeaksNow()
{
#if defined(__SANITIZE_ADDRESS__)
    // A worker that really works on is not waited for long.
    for (int attempt = 0; attempt < 500 && !OtherThreadsAsleep(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    __lsan_do_leak_check();
#endif
}

} // namespace ph

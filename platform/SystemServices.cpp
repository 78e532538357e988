#include "platform/SystemServices.h"

#include <SDL2/SDL.h>

#include <malloc.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>

namespace platform {

std::string ProgramPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<size_t>(length));
}

std::string ProgramFolder()
{
    const std::string file = ProgramPath();
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

bool OpenWithDesktop(const std::string& target)
{
    // The target is passed as one argument to the desktop's opener; no shell
    // sees it. A relative name starting with "-" would read as an option.
    const std::string argument = !target.empty() && target[0] == '-' ? "./" + target : target;
    return SDL_OpenURL(argument.c_str()) == 0;
}

int ReadPowerStatus()
{
    int seconds = -1, percent = -1;
    switch (SDL_GetPowerInfo(&seconds, &percent)) {
    case SDL_POWERSTATE_NO_BATTERY:
    case SDL_POWERSTATE_CHARGING:
    case SDL_POWERSTATE_CHARGED:
        return -1;
    case SDL_POWERSTATE_ON_BATTERY:
        return percent >= 0 ? percent : -2;
    default:
        return -2;
    }
}

SystemDescription DescribeSystem()
{
    SystemDescription description;
    struct utsname names {};
    if (uname(&names) == 0) {
        description.osName = names.sysname;
        description.osRelease = names.release;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        description.totalMemoryKiB = static_cast<uint64_t>(info.totalram) * info.mem_unit / 1024;
        description.freeMemoryKiB = static_cast<uint64_t>(info.freeram) * info.mem_unit / 1024;
    }
    return description;
}

void KeepFreedMemory()
{
    // Up to 64 MiB free at the top of the heap stays; blocks under 32 MiB
    // come from the heap rather than from mappings of their own.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

} // namespace platform

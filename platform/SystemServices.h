#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The running program file's absolute path; empty when it cannot be found.
std::string ProgramPath();

// The folder of the running program file, with a trailing '/'; empty when it
// cannot be found.
std::string ProgramFolder();

// Opens a web address or a file with the desktop's preferred program. True
// when the request was handed on.
bool OpenWithDesktop(const std::string& target);

// The power supply: -1 on mains power (a machine without a battery
// included), the battery charge in percent while on battery, -2 when the
// state cannot be read.
int ReadPowerStatus();

// What the start-up log says about the machine.
struct SystemDescription {
    std::string osName;    // "Linux"
    std::string osRelease; // kernel release
    uint64_t totalMemoryKiB = 0;
    uint64_t freeMemoryKiB = 0;
};
SystemDescription DescribeSystem();

// Keeps memory the program frees for its next allocations instead of
// handing it back to the system at once. A frame frees and takes back
// megabytes (the script collection, the rasteriser's bins); handed back at
// every free, they came back as fresh pages for the kernel to clear, about
// 500 page faults a frame of 10,000 script-moved sprites.
void KeepFreedMemory();

} // namespace platform

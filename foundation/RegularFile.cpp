#include "foundation/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ph {

std::FILE* OpenRegularFile(const string& path)
{
    // Without O_NONBLOCK the open itself blocks on a FIFO; the type is then
    // checked on what was opened, so nothing can be swapped in between.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}

bool ReadRegularFile(const string& path, std::string& bytes)
{
    std::FILE* file = OpenRegularFile(path);
    if (!file)
        return false;
    std::string contents;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, got);
    const bool complete = !std::ferror(file);
    std::fclose(file);
    if (complete)
        bytes = std::move(contents);
    return complete;
}

bool IsRegularFile(const string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace ph

#include "platform/SafeFile.h"

#include "foundation/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool Fail(std::string* error, const std::string& what, int code)
{
    if (error)
        *error = what + ": " + std::strerror(code);
    return false;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename in the folder durable; some file systems refuse to sync a
// folder, which changes nothing for the file itself.
void SyncFolder(const std::string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes the bytes into a new temporary file beside `path`; its name in
// `temporary`. The file is complete and on the disk when this returns true.
bool WriteTemporary(const std::string& path, const std::string& contents, mode_t mode,
                    std::string& temporary, std::string* error)
{
    temporary = path + ".tmp-XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return Fail(error, "cannot create a temporary file beside " + path, errno);
    fchmod(fd, mode);
    const char* next = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = write(fd, next, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : EIO;
            close(fd);
            unlink(temporary.c_str());
            return Fail(error, "cannot write " + temporary, code);
        }
        next += written;
        left -= size_t(written);
    }
    if (fsync(fd) != 0) {
        const int code = errno;
        close(fd);
        unlink(temporary.c_str());
        return Fail(error, "cannot write " + temporary, code);
    }
    if (close(fd) != 0) {
        const int code = errno;
        unlink(temporary.c_str());
        return Fail(error, "cannot write " + temporary, code);
    }
    return true;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool WriteFileSafely(const std::string& path, const std::string& contents, std::string* error)
{
    struct stat info;
    const mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
    std::string temporary;
    if (!WriteTemporary(path, contents, mode, temporary, error))
        return false;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        unlink(temporary.c_str());
        return Fail(error, "cannot replace " + path, code);
    }
    SyncFolder(path);
    return true;
}

CopyOutcome CopyFileIfAbsent(const std::string& source, const std::string& target,
                             std::string* error)
{
    if (access(target.c_str(), F_OK) == 0)
        return CopyOutcome::TargetExists;
    std::string contents;
    if (!ph::ReadRegularFile(source, contents)) {
        if (error)
            *error = "no regular file " + source;
        return CopyOutcome::NoSource;
    }
    std::string temporary;
    if (!WriteTemporary(target, contents, NewFileMode(), temporary, error))
        return CopyOutcome::Failed;
    // A hard link puts the complete copy in place and, unlike a rename,
    // fails when a target appeared meanwhile (another start of the game).
    int linked = link(temporary.c_str(), target.c_str());
    int code = errno;
    if (linked != 0 && code != EEXIST) {
        // File systems without hard links: a rename that refuses to replace.
        linked = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(),
                           RENAME_NOREPLACE);
        code = linked != 0 ? errno : 0;
    }
    unlink(temporary.c_str());
    if (linked != 0) {
        if (code == EEXIST)
            return CopyOutcome::TargetExists;
        Fail(error, "cannot create " + target, code);
        return CopyOutcome::Failed;
    }
    SyncFolder(target);
    return CopyOutcome::Copied;
}

} // namespace platform

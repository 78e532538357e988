#include "foundation/FileWriter.h"

#include "foundation/Crc32.h"
#include "foundation/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ph {

namespace {

const char* ErrorText(int error)
{
    return std::strerror(error);
}

string FolderOf(const string& path)
{
    const string folder = GetDirectory(path);
    if (!folder.empty())
        return folder;
    return path.size() > 0 && path[0] == '/' ? "/" : ".";
}

// Makes a rename in `path`'s folder durable; best effort, as some file systems
// refuse to sync a folder.
void SyncFolderOf(const string& path)
{
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The temporary file's suffix: ".tmp-" and the six letters or digits that
// mkostemp puts in place of the X's.
const char kTemporaryMark[] = ".tmp-";
const char kTemporaryPattern[] = ".tmp-XXXXXX";
constexpr size_t kTemporaryMarkSize = sizeof kTemporaryMark - 1;
constexpr size_t kTemporaryUniqueSize = 6;

bool IsUniqueCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Opens a candidate only when it is a regular file: opening a FIFO waits for
// a writer that may never come, and opening a device may act on it. The type
// is checked again on what was opened, so nothing can be swapped in between.
int OpenRegularCandidate(const string& path)
{
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

// True while `path` still names the file open as `fd`. A writer lets go of
// its lock only once its temporary file has become the target, so a clean-up
// that opened the temporary just before may get the lock on what is now the
// target; the temporary's name may by then stand for another file.
bool StillNamesOpenFile(const string& path, int fd)
{
    struct stat named;
    struct stat opened;
    return lstat(path.c_str(), &named) == 0 && fstat(fd, &opened) == 0 && opened.st_nlink > 0 &&
           named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// A writer holds a lock on its temporary file until it ends; the lock goes
// with the process. A temporary file of `path` that nobody holds was left by
// a writer that never ended (the program was killed or crashed mid-save) and
// is removed, so that such files do not pile up beside the target. Only
// regular files of the temporary shape are candidates; anything else of that
// name is left alone.
void RemoveAbandonedTemporaries(const string& path)
{
    const string folder = FolderOf(path);
    const string target = path.substr(path.rfind('/') + 1);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const string name = entry->d_name;
        if (name.size() != target.size() + kTemporaryMarkSize + kTemporaryUniqueSize ||
            name.compare(0, target.size(), target) != 0 || !FileWriter::IsTemporaryName(name))
            continue;
        const string candidate = folder + "/" + name;
        const int fd = OpenRegularCandidate(candidate);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamesOpenFile(candidate, fd))
            unlink(candidate.c_str());
        close(fd);
    }
    closedir(dir);
}

// Creates and locks a temporary file beside `path`; -1 with errno set when
// it cannot. A file that another writer's clean-up removed before the lock
// was taken is made anew. Where the file system has no locks, nobody's
// clean-up can take one either, and the file is used unlocked.
int CreateTemporary(const string& path, string& temporary)
{
    for (;;) {
        temporary = path + kTemporaryPattern;
        // Not inherited by programs started meanwhile, which would hold the lock.
        const int fd = mkostemp(&temporary[0], O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat status;
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &status) != 0 || status.st_nlink > 0)
            return fd;
        close(fd);
    }
}

} // namespace

bool FileWriter::IsTemporaryName(const string& name)
{
    const size_t suffix = kTemporaryMarkSize + kTemporaryUniqueSize;
    if (name.size() <= suffix)
        return false;
    const size_t mark = name.size() - suffix;
    if (name.compare(mark, kTemporaryMarkSize, kTemporaryMark) != 0)
        return false;
    for (size_t i = mark + kTemporaryMarkSize; i < name.size(); ++i) {
        if (!IsUniqueCharacter(name[i]))
            return false;
    }
    return true;
}

FileWriter::FileWriter(const string& fullPath) : path_(fullPath)
{
    RemoveAbandonedTemporaries(fullPath);
    // The temporary file sits beside the target so the final rename stays
    // within one file system and replaces the target in one step.
    string pattern;
    const int fd = CreateTemporary(fullPath, pattern);
    if (fd < 0) {
        const int error = errno;
        PH_LOG(kLogError) << "cannot create file " << path_ << ": " << ErrorText(error);
        return;
    }
    // mkstemp creates the file for the owner only; give it the permissions a
    // newly created file normally gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    file_ = fdopen(fd, "w+b");
    if (!file_) {
        const int error = errno;
        PH_LOG(kLogError) << "cannot create file " << path_ << ": " << ErrorText(error);
        close(fd);
        unlink(pattern.c_str());
        return;
    }
    tempPath_ = pattern;
}

FileWriter::~FileWriter()
{
    if (!file_)
        return;
    if (!Finish()) {
        PH_LOG(kLogError) << "cannot write file " << path_ << ": " << ErrorText(error_);
    }
}

int FileWriter::Write(const void* data, int count)
{
    if (!file_ || count <= 0)
        return 0;
    errno = 0;
    if (std::fwrite(data, 1, static_cast<size_t>(count), file_) != static_cast<size_t>(count)) {
        // A file with a gap must never replace the target.
        Fail();
        return 0;
    }
    return count;
}

bool FileWriter::Seek(int offset)
{
    return file_ && std::fseek(file_, offset, SEEK_CUR) == 0;
}

void FileWriter::Fail()
{
    if (error_ == 0)
        error_ = errno != 0 ? errno : EIO;
}

bool FileWriter::AppendCheckSum()
{
    if (std::fseek(file_, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file_);
    if (size < 0)
        return false;
    // Nothing written: the file stays empty, without a trailer.
    if (size == 0)
        return true;
    if (size > 0x7fffffffL) {
        errno = EFBIG;
        return false;
    }

    std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(size)]);
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fread(bytes.get(), 1, static_cast<size_t>(size), file_) != static_cast<size_t>(size))
        return false;
    const uint32_t crc = Crc32(static_cast<uint32_t>(size), bytes.get());
    const unsigned char trailer[4] = {
        static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
        static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
    return std::fseek(file_, 0, SEEK_END) == 0 && std::fwrite(trailer, 1, 4, file_) == 4;
}

bool FileWriter::Finish()
{
    errno = 0;
    if (error_ == 0 && checksum_ && !AppendCheckSum())
        Fail();
    if (error_ == 0 && (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0))
        Fail();
    // Renamed while still open: the lock belongs to the open file, and the
    // temporary must never be seen unlocked (abandoned) by another running
    // copy's clean-up before it has become the target.
    if (error_ == 0 && std::rename(tempPath_.c_str(), path_.c_str()) != 0)
        Fail();
    if (error_ != 0)
        unlink(tempPath_.c_str());
    // The close's result is not looked at: after a failure the save is lost
    // anyway, and after the rename every byte was already flushed and synced,
    // so a failing close loses nothing and the new file stands.
    std::fclose(file_);
    file_ = nullptr;
    if (error_ != 0)
        return false;
    SyncFolderOf(path_);
    return true;
}

} // namespace ph

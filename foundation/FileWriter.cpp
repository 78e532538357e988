#include "foundation/FileWriter.h"

#include "foundation/Crc32.h"
#include "foundation/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ph {

namespace {

const char* ErrorText(int error)
{
    return std::strerror(error);
}

// Makes a rename in `path`'s folder durable; best effort, as some file systems
// refuse to sync a folder.
void SyncFolderOf(const string& path)
{
    string folder = GetDirectory(path);
    if (folder.empty())
        folder = path.size() > 0 && path[0] == '/' ? "/" : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

FileWriter::FileWriter(const string& fullPath) : path_(fullPath)
{
    // The temporary file sits beside the target so the final rename stays
    // within one file system and replaces the target in one step.
    string pattern = fullPath + ".tmp-XXXXXX";
    const int fd = mkstemp(&pattern[0]);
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
        unlink(tempPath_.c_str());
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
    if (std::fclose(file_) != 0)
        Fail();
    file_ = nullptr;
    if (error_ == 0 && std::rename(tempPath_.c_str(), path_.c_str()) != 0)
        Fail();
    if (error_ != 0)
        return false;
    SyncFolderOf(path_);
    return true;
}

} // namespace ph

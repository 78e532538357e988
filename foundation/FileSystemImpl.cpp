/*
 * Sends reads through one open zip archive when there is one and to the disk reader otherwise.
 * Opening an archive replaces any previous one and keeps the password for every later entry read.
 */
#include "foundation/FileSystemImpl.h"

#include "foundation/MemoryReader.h"
#include "foundation/ZipReader.h"

namespace ph {

FileSystemImpl::FileSystemImpl() = default;

FileSystemImpl::~FileSystemImpl() = default;

Pointer<IInputStream> FileSystemImpl::OpenRead(const string& path, bool absolute)
{
    if (!archive_)
        return FileSystem::OpenRead(path, absolute);
    Pointer<Data<char>> entry = archive_->ReadEntry(path, password_);
    if (!entry)
        return nullptr;
    // The entry's bytes are served from memory, so later reads never touch the disk.
    return AdoptReference<IInputStream>(new MemoryReader(entry.Get()));
}

bool FileSystemImpl::OpenArchive(const string& path, const string& password, bool nested)
{
    // Dropped first, so a failed open leaves no archive rather than the previous one.
    archive_.reset();
    password_ = password;
    // Always relative, so the base path and the case-insensitive lookup apply.
    const string fullPath = GetFullPath(path, false);
    if (!nested) {
        archive_ = ZipReader::OpenFile(fullPath);
        return archive_ != nullptr;
    }

    // The real archive is the outer archive's entry of the same name, read
    // with the password reversed.
    Pointer<Data<char>> inner;
    if (std::unique_ptr<ZipReader> outer = ZipReader::OpenFile(fullPath)) {
        string outerPassword = password_;
        ReverseString(outerPassword);
        inner = outer->ReadEntry(path, outerPassword);
    }
    // Without an inner entry, archive_ stays null from the reset above and the open fails.
    if (inner)
        archive_ = ZipReader::OpenMemory(inner.Get());
    return archive_ != nullptr;
}

bool FileSystemImpl::IsArchiveOpen()
{
    return archive_ != nullptr;
}

void FileSystemImpl::CloseArchive()
{
    archive_.reset();
}

} // namespace ph

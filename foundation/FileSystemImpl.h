#pragma once

#include "foundation/FileSystem.h"

#include <memory>

namespace ph {

class ZipReader;

// The file system the program uses: the disk, plus reading from one open zip
// archive (optionally an archive stored inside another one). While an archive
// is open, OpenRead reads its entries; Exists, Remove and OpenWrite always use
// the disk.
class FileSystemImpl : public FileSystem {
public:
    FileSystemImpl();
    ~FileSystemImpl() override;

    // With an archive open: the entry named `path` (the absolute flag is
    // ignored) in a memory reader, or null without a log line when it is
    // missing or cannot be read.
    Pointer<IInputStream> OpenRead(const string& path, bool absolute) override;

    // Opens the archive at base path + `path` (always relative), closing the
    // one open before. Entries are read with `password` (empty: none).
    // Nested: the file at `path` is an outer archive holding the real archive
    // as its entry named `path`, read with the password reversed.
    bool OpenArchive(const string& path, const string& password, bool nested) override;
    bool IsArchiveOpen() override;
    void CloseArchive() override;

private:
    std::unique_ptr<ZipReader> archive_;
    string password_;
};

} // namespace ph

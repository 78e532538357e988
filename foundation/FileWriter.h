#pragma once

#include "foundation/IOutputStream.h"

#include <cstdio>

namespace ph {

// Writes a disk file without ever leaving a half-written one in its place:
// the bytes go to a temporary file in the same folder, which replaces the
// target only when the writer ends (last reference released) and everything,
// the checksum trailer included, reached the disk. Until then the target
// keeps its old contents; a writer that fails or never ends leaves it as it
// was. A file that cannot be created or written is logged with its path.
class FileWriter : public IOutputStream {
public:
    explicit FileWriter(const string& fullPath);
    ~FileWriter() override;

    // False when the temporary file could not be created: such a writer
    // writes nothing and its end changes nothing.
    bool IsOpen() const { return file_ != nullptr; }

    // When set, the CRC-32 of the whole file is appended (4 bytes,
    // little-endian) at the end, unless nothing was written.
    void SetCheckSum(bool checksum) { checksum_ = checksum; }
    bool GetCheckSum() const { return checksum_; }

    const string& GetPath() const { return path_; }

    // True for a file name (no folder) of the shape a writer gives its
    // temporary file: "<target>.tmp-" and six letters or digits. A writer's
    // clean-up removes unlocked files of that shape beside its target, so
    // names that others choose (save profiles) must not take it.
    static bool IsTemporaryName(const string& name);

    int Write(const void* data, int count) override;
    bool Seek(int offset) override;

private:
    // Remembers the first error; the target is then left as it was.
    void Fail();
    bool AppendCheckSum();
    // Trailer, flush to the disk, replace the target, close; a temporary
    // file that cannot replace it is removed.
    bool Finish();

    string path_;
    string tempPath_;
    std::FILE* file_ = nullptr;
    bool checksum_ = false;
    int error_ = 0;
};

} // namespace ph

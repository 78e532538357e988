#pragma once

#include "foundation/Data.h"
#include "foundation/Pointer.h"
#include "foundation/String.h"

#include <cstdint>
#include <memory>

namespace ph {

// Reads whole entries of a zip archive held in a file or in memory: stored
// or deflated entries, optionally with the traditional zip encryption. Every
// entry read is checked against its size and CRC-32.
class ZipReader {
public:
    // Null when the file or buffer is not a readable zip archive.
    static std::unique_ptr<ZipReader> OpenFile(const string& fullPath);
    static std::unique_ptr<ZipReader> OpenMemory(Data<char>* archive);

    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // The entry's bytes, exactly its size (no terminating zero), or null when
    // it is missing, empty, damaged, of an unsupported kind, or encrypted and
    // the password is wrong or empty. Backslashes in `name` match slashes; a
    // name matches case-insensitively when it does not match exactly.
    Pointer<Data<char>> ReadEntry(const string& name, const string& password);

    // True when the archive lists the entry with a readable record (names
    // match as for ReadEntry), whether its data can be read or not; `size`
    // receives its uncompressed size.
    bool HasEntry(const string& name, uint64_t* size = nullptr);

private:
    // Makes the entry current; false when the archive does not list it.
    bool Locate(const string& name);

    ZipReader(void* handle, uint64_t archiveSize) : handle_(handle), archiveSize_(archiveSize) {}

    void* handle_;
    // No entry's stored data can be larger than the archive holding it.
    uint64_t archiveSize_;
};

} // namespace ph

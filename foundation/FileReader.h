#pragma once

#include "foundation/IInputStream.h"

#include <cstdio>
#include <memory>

namespace ph {

// Reads a regular file from the disk. A file that cannot be opened (missing,
// unreadable, or not a regular file) leaves the reader closed: IsOpen() is
// false, the size 0, and every read delivers nothing.
class FileReader : public IInputStream {
public:
    explicit FileReader(const string& fullPath);
    ~FileReader() override;

    bool IsOpen() const { return file_ != nullptr; }

    int Read(void* buffer, int count) override;
    int GetSize() override { return size_; }
    bool Seek(int position) override;
    // Reads the whole file once and keeps it until the reader ends; the read
    // position is kept. Null without a file, for an empty file or when the
    // file cannot be read whole.
    const char* GetData() override;
    int Tell() override;
    // The C library's end-of-file indicator: set only by a read that hit the
    // end, not by reading exactly the last byte.
    bool IsEof() override;

private:
    std::FILE* file_ = nullptr;
    int size_ = 0;
    std::unique_ptr<char[]> contents_;
};

} // namespace ph

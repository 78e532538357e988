#pragma once

#include "foundation/String.h"

#include <cstdio>
#include <string>

namespace ph {

// Opens a file by name for reading only when it is a regular file. A FIFO,
// a device or a folder is refused at once: opening a FIFO would wait for a
// writer that may never come, and a folder opens like a file on Linux.
// Null, with errno set, otherwise.
std::FILE* OpenRegularFile(const string& path);

// The whole regular file in `bytes`; false when it cannot be read.
bool ReadRegularFile(const string& path, std::string& bytes);

// True when the path names a regular file (it may still be unreadable).
bool IsRegularFile(const string& path);

} // namespace ph

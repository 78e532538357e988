#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

namespace ph {

// A readable byte stream: a disk file, or bytes in memory (also entries read
// from a zip archive). Reference counted; sizes and positions are bytes.
class IInputStream : public RefCounter {
public:
    // Copies up to `count` bytes from the current position and advances;
    // returns the number of bytes delivered.
    virtual int Read(void* buffer, int count) = 0;
    // Size of the whole stream.
    virtual int GetSize() = 0;
    // Moves to an absolute position from the start.
    virtual bool Seek(int position) = 0;
    // The whole contents in memory, or null when there are none. Not
    // zero-terminated: use GetSize.
    virtual const char* GetData() = 0;
    virtual int Tell() = 0;
    virtual bool IsEof() = 0;

    // True when the last 4 bytes are the CRC-32 (little-endian) of everything
    // before them, or when the stream is empty. A stream of 1 to 3 bytes has
    // no room for a trailer and fails. The read position is kept.
    bool testCheckSum();

    // Reads a 4-byte little-endian float; false (and `value` unchanged) when
    // fewer than 4 bytes are left.
    bool ReadNumber(float& value);

    // Reads a string field: a 4-byte little-endian length n, then n bytes.
    // The text up to its first zero byte goes to `text`. False, with `text`
    // unchanged, when the length cannot be read, is 0, or exceeds what is
    // left in the stream.
    static bool ReadString(IInputStream* stream, string& text);
};

} // namespace ph

#pragma once

#include "foundation/RefCounter.h"
#include "foundation/String.h"

namespace ph {

// A writable byte stream. Reference counted; the file writer completes its
// file when the last reference goes.
class IOutputStream : public RefCounter {
public:
    // Returns `count` when all bytes were written, else 0.
    virtual int Write(const void* data, int count) = 0;
    // Moves by `offset` relative to the current position.
    virtual bool Seek(int offset) = 0;

    // Fields of the save-profile format, little-endian, no tags.
    // A string field: the byte length up to the text's first zero byte as 4
    // bytes, then those bytes (written only when the length was written).
    bool WriteString(const string& text);
    // A number field: the value as a 4-byte single-precision float.
    bool WriteNumber(float value);
    // A string field and, when it was written completely, a number field.
    bool SerializePair(const string& text, float value);
};

} // namespace ph

/*
 * Writes save-profile fields as little-endian 4-byte words through the virtual Write; each
 * composite write stops at its first short write.
 */
#include "foundation/IOutputStream.h"

#include <cstring>

namespace ph {

namespace {

bool WriteUint32(IOutputStream& stream, uint32_t value)
{
    // Lowest byte first, as the reader expects: 1 becomes 01 00 00 00.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return stream.Write(bytes, 4) == 4;
}

} // namespace

bool IOutputStream::WriteString(const string& text)
{
    // strlen stops at an embedded zero byte, so only the text before it is written.
    const uint32_t length = static_cast<uint32_t>(strlen(text.c_str()));
    if (!WriteUint32(*this, length))
        return false;
    if (length == 0)
        return true;
    return Write(text.data(), static_cast<int>(length)) == static_cast<int>(length);
}

bool IOutputStream::WriteNumber(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return WriteUint32(*this, bits);
}

bool IOutputStream::SerializePair(const string& text, float value)
{
    return WriteString(text) && WriteNumber(value);
}

} // namespace ph

/*
 * Shared helpers of the input stream interface: checking a trailing CRC-32 and decoding
 * little-endian number and string fields, all built on the concrete stream's virtual Read, Seek,
 * Tell, GetSize and GetData.
 */
#include "foundation/IInputStream.h"

#include "foundation/Crc32.h"

#include <cstring>
#include <vector>

namespace ph {

namespace {

bool ReadUint32(IInputStream& stream, uint32_t& value)
{
    unsigned char bytes[4];
    // A short read fails the whole field and leaves value untouched.
    if (stream.Read(bytes, 4) != 4)
        return false;
    // Byte 0 is the lowest: bytes 01 00 00 00 give 1.
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
            uint32_t(bytes[3]) << 24;
    return true;
}

} // namespace

bool IInputStream::testCheckSum()
{
    const int size = GetSize();
    if (size == 0)
        return true;
    // No room for a trailer: nothing to compare with.
    if (size < 4)
        return false;

    const char* data = GetData();
    if (!data)
        return false;
    // The checksum covers every byte but the last four, e.g. bytes 0 to 5 of a 10-byte stream.
    const uint32_t computed = Crc32(static_cast<uint32_t>(size - 4), data);

    const int position = Tell();
    uint32_t stored = 0;
    const bool read = Seek(size - 4) && ReadUint32(*this, stored);
    // Restores the caller's position whether or not the trailer could be read.
    Seek(position);
    return read && stored == computed;
}

bool IInputStream::ReadNumber(float& value)
{
    uint32_t bits = 0;
    if (!ReadUint32(*this, bits))
        return false;
    static_assert(sizeof(float) == sizeof(uint32_t), "the format stores 32-bit floats");
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool IInputStream::ReadString(IInputStream* stream, string& text)
{
    uint32_t length = 0;
    if (!stream || !ReadUint32(*stream, length) || length == 0)
        return false;

    // A damaged or crafted length must not decide how much memory is used.
    const int left = stream->GetSize() - stream->Tell();
    if (left < 0 || length > static_cast<uint32_t>(left))
        return false;

    std::vector<char> bytes(length);
    if (stream->Read(bytes.data(), static_cast<int>(length)) != static_cast<int>(length))
        return false;
    // strnlen keeps the copy within the length bytes when none of them is zero.
    text.assign(bytes.data(), strnlen(bytes.data(), length));
    return true;
}

} // namespace ph

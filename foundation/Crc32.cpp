/*
 * Computes the CRC-32 of a byte range with one call into zlib, starting from zero.
 */
#include "foundation/Crc32.h"

#include <zlib.h>

namespace ph {

uint32_t Crc32(uint32_t count, const void* bytes)
{
    if (!bytes)
        return 0;
    return static_cast<uint32_t>(
        crc32(0L, static_cast<const Bytef*>(bytes), static_cast<uInt>(count)));
}

} // namespace ph

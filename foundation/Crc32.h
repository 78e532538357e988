#pragma once

#include <cstdint>

namespace ph {

// The standard CRC-32 (as in zip and zlib: reflected polynomial 0xEDB88320,
// initial value and final complement 0xFFFFFFFF). A null pointer gives 0.
uint32_t Crc32(uint32_t count, const void* bytes);

} // namespace ph

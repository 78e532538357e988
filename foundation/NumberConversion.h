#pragma once

#include <cmath>
#include <cstdint>

namespace ph {

// The one rule by which a script's number becomes a 32-bit integer: truncated
// toward zero (2.9 -> 2, -2.9 -> -2), then wrapped modulo 2^32, so 0xFFFFFFFF
// and -1 name the same bits. NaN, the infinities and magnitudes of 2^63 and
// beyond give 0. Integer parameters of bound functions come out the same way
// (the binding layer casts to a 64-bit integer and narrows); code that reads
// numbers from Lua values itself uses this function.
inline int32_t TruncateToInt32(double value)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!(std::fabs(value) < kLimit))
        return 0;
    const int64_t whole = static_cast<int64_t>(value);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
}

} // namespace ph

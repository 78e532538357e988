#pragma once

#include <cstdint>
#include <optional>

namespace ph {

// A script's colour table ({r =, g =, b =, a =}) as a 32-bit ARGB word. A missing
// (or unconvertible) red, green or blue gives opaque white; a missing alpha is
// 255. Components are not clamped: the sum a*2^24 + r*2^16 + g*2^8 + b wraps
// modulo 2^32, so 256 in one component carries into the next byte up and a
// negative component borrows from it.
constexpr uint32_t ColorFromComponents(std::optional<int32_t> r, std::optional<int32_t> g,
                                       std::optional<int32_t> b, std::optional<int32_t> a)
{
    if (!r || !g || !b)
        return 0xFFFFFFFFu;
    const uint32_t alpha = a ? static_cast<uint32_t>(*a) : 255u;
    return alpha * 16777216u + static_cast<uint32_t>(*r) * 65536u +
           static_cast<uint32_t>(*g) * 256u + static_cast<uint32_t>(*b);
}

} // namespace ph

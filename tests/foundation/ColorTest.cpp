/*
 * Checks how ColorFromComponents packs optional components into a 32-bit value with alpha in the
 * top byte. Alpha defaults to 255, a missing red, green or blue gives opaque white, and
 * out-of-range values are not clamped.
 */
#include "foundation/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Component = std::optional<int32_t>;

struct ColorCase {
    const char* name;
    Component r, g, b, a;
    uint32_t expected;
};

TEST(Color, FromComponentsTable)
{
    const Component none;
    // The expected values match a 32-bit sum of a<<24, r<<16, g<<8 and b. For example, blue -1
    // with alpha 255 gives 0xFF000000 - 1 = 0xFEFFFFFF, and alpha 256 is shifted out entirely.
    const std::vector<ColorCase> cases = {
        {"red, alpha defaults to 255", 255, 0, 0, none, 0xFFFF0000u},
        {"white, alpha 0", 255, 255, 255, 0, 0x00FFFFFFu},
        {"each byte in place", 0x12, 0x34, 0x56, 0x78, 0x78123456u},
        {"black, alpha default", 0, 0, 0, none, 0xFF000000u},
        {"missing red", none, 0, 0, 0, 0xFFFFFFFFu},
        {"missing green", 255, none, 0, 0, 0xFFFFFFFFu},
        {"missing blue", 0, 0, none, 0, 0xFFFFFFFFu},
        {"only alpha", none, none, none, 0, 0xFFFFFFFFu},
        {"blue 256 carries into green", 0, 0, 256, 0, 0x00000100u},
        {"red 256 carries into alpha", 256, 0, 0, 0, 0x01000000u},
        {"alpha 256 wraps away", 0, 0, 0, 256, 0x00000000u},
        {"alpha 511 keeps its low byte", 1, 2, 3, 511, 0xFF010203u},
        {"negative blue borrows from the bytes above", 0, 0, -1, none, 0xFEFFFFFFu},
        {"negative alpha", 0, 0, 0, -1, 0xFF000000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ph::ColorFromComponents(c.r, c.g, c.b, c.a), c.expected) << c.name;
}

} // namespace

/*
 * Checks Crc32 against fixed input and output pairs, passing the length before the data pointer.
 */
#include "foundation/Crc32.h"

#include <gtest/gtest.h>

#include <string>

TEST(Crc32, MatchesTheStandardCheckValues)
{
    const struct {
        std::string text;
        uint32_t crc;
    } cases[] = {
        {"", 0u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ph::Crc32(static_cast<uint32_t>(c.text.size()), c.text.data()), c.crc) << c.text;
}

TEST(Crc32, NullBytesGiveZero)
{
    // A null data pointer gives 0 even with a nonzero length.
    EXPECT_EQ(ph::Crc32(9, nullptr), 0u);
}

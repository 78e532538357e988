/*
 * Tests the engine's seeded random generator: the known sequence for fixed seeds, that every draw
 * advances the seed, ranges that are reversed or would overflow, and that seed 0 takes its value
 * from the fixture clock.
 */
#include "EngineFixture.h"

#include <climits>

namespace {

using EngineRandomTest = EngineFixture;

// Expected values worked out by hand from seed = seed * 214013 + 2531011 and
// min + ((seed ^ (seed >> 15)) mod (max - min + 1)).
TEST_F(EngineRandomTest, AFixedSeedGivesTheKnownSequence)
{
    engine->Random_Seed(12345);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i)
        values.push_back(engine->Random_Int(0, 99));
    EXPECT_EQ(values, (std::vector<int>{0, 67, 40, 71, 76}));

    engine->Random_Seed(12345);
    EXPECT_FLOAT_EQ(engine->Random_Float(-1.0f, 1.0f), 0.23146410286426544f);

    engine->Random_Seed(1);
    EXPECT_EQ(engine->Random_Int(-1000, 1000), 608);
}

TEST_F(EngineRandomTest, ASingleValueRangeStillAdvancesTheSeed)
{
    engine->Random_Seed(12345);
    // A range of one value still steps the generator, so the next draw is the second value of the
    // sequence from 12345.
    EXPECT_EQ(engine->Random_Int(5, 5), 5);
    EXPECT_EQ(engine->Random_Int(0, 99), 67); // the second value of the sequence
}

TEST_F(EngineRandomTest, ReversedAndFullRangesNeverDivideByZero)
{
    engine->Random_Seed(7);
    for (int i = 0; i < 200; ++i) {
        const int reversed = engine->Random_Int(9, 3);
        EXPECT_GE(reversed, 3);
        EXPECT_LE(reversed, 9);
        const int adjacent = engine->Random_Int(1, 0); // max - min + 1 == 0 unswapped
        EXPECT_TRUE(adjacent == 0 || adjacent == 1);
        // With INT_MIN and INT_MAX, max - min + 1 does not fit in an int; only that the call
        // returns is checked.
        engine->Random_Int(INT_MIN, INT_MAX); // the whole range: any value
        const float f = engine->Random_Float(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 4.0f);
    }
}

TEST_F(EngineRandomTest, SeedZeroTakesTheClock)
{
    // With the clock at 777, seeding with 0 must match seeding with 777 directly.
    clock.now = 777;
    engine->Random_Seed(0);
    // The range up to 1 << 30 makes an accidental match of two different seeds unlikely.
    const int fromClock = engine->Random_Int(0, 1 << 30);
    engine->Random_Seed(777);
    EXPECT_EQ(engine->Random_Int(0, 1 << 30), fromClock);
}

} // namespace

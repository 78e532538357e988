/*
 * Checks that dividing two ph::Vector<float> divides each component separately, and that a default
 * vector is zero.
 */
#include "foundation/Vector.h"

#include <gtest/gtest.h>

namespace {

using Point = ph::Vector<float>;

TEST(Vector, DivisionIsPerComponent)
{
    // (10, 9) / (4, -3) gives 10/4 = 2.5 and 9/-3 = -3.
    const Point q = Point(10, 9) / Point(4, -3);
    EXPECT_FLOAT_EQ(q.x, 2.5f);
    EXPECT_FLOAT_EQ(q.y, -3);
    const Point zero;
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
}

} // namespace

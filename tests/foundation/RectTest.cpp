/*
 * Tests the float rectangle Rect_t, given as (x, y, width, height). Contains counts all four edges
 * as inside and a NaN coordinate as outside, FromPoints gives the bounding box of four points, and
 * the corner, origin and size accessors agree with x + width and y + height.
 */
#include "foundation/Rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Rect = ph::Rect_t<float>;
using Point = ph::Vector<float>;

struct ContainsCase {
    const char* name;
    Rect rect;
    Point point;
    bool inside;
};

TEST(Rect, ContainsCountsAllFourEdges)
{
    // r spans 0 to 10 on both axes. off spans x from -5.5 to -2.5 and y from 2.25 to 2.75, so
    // (-2.5, 2.75) is its far corner and x = -2.49 lies just past its right edge.
    const Rect r(0, 0, 10, 10);
    const Rect off(-5.5f, 2.25f, 3, 0.5f);
    const std::vector<ContainsCase> cases = {
        {"top-left corner", r, {0, 0}, true},
        {"bottom-right corner", r, {10, 10}, true},
        {"top-right corner", r, {10, 0}, true},
        {"bottom-left corner", r, {0, 10}, true},
        {"centre", r, {5, 5}, true},
        {"left edge", r, {0, 5}, true},
        {"top edge", r, {5, 0}, true},
        {"right edge", r, {10, 5}, true},
        {"bottom edge", r, {5, 10}, true},
        {"past the right edge", r, {10.5f, 5}, false},
        {"past the bottom edge", r, {5, 10.5f}, false},
        {"before the left edge", r, {-0.001f, 5}, false},
        {"above the top edge", r, {5, -0.001f}, false},
        {"offset rect, far corner", off, {-2.5f, 2.75f}, true},
        {"offset rect, just outside", off, {-2.49f, 2.75f}, false},
        {"NaN is never inside", r, {NAN, 5}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.Contains(c.point), c.inside) << c.name;
}

TEST(Rect, ZeroWidthHoldsOnlyItsLeftEdgeLine)
{
    // The script test "TestPointInRect" is Contains of (x, y, width, height).
    const Rect line(3, 1, 0, 4);
    // With width 0 the rectangle is the line x = 3 for y from 1 to 5, both ends included.
    EXPECT_TRUE(line.Contains({3, 1}));
    EXPECT_TRUE(line.Contains({3, 3}));
    EXPECT_TRUE(line.Contains({3, 5}));
    EXPECT_FALSE(line.Contains({3.01f, 3}));
    EXPECT_FALSE(line.Contains({2.99f, 3}));
    EXPECT_FALSE(line.Contains({3, 5.01f}));
}

struct FromPointsCase {
    const char* name;
    Point points[4];
    Rect expected;
};

TEST(Rect, FromPointsIsTheBoundingBox)
{
    // The expected box is min x, min y, then max minus min: the diamond spans -3 to 3 on both
    // axes, which gives a width and height of 6, and four equal points give a zero-size box.
    const std::vector<FromPointsCase> cases = {
        {"axis-aligned quad", {{1, 2}, {5, 2}, {5, 7}, {1, 7}}, Rect(1, 2, 4, 5)},
        {"rotated quad", {{0, -3}, {3, 0}, {0, 3}, {-3, 0}}, Rect(-3, -3, 6, 6)},
        {"all negative stays negative", {{-9, -8}, {-2, -8}, {-2, -1}, {-9, -1}}, Rect(-9, -8, 7, 7)},
        {"one point repeated", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}, Rect(4, 4, 0, 0)},
        {"order does not matter", {{5, 7}, {1, 2}, {1, 7}, {5, 2}}, Rect(1, 2, 4, 5)},
    };
    for (const auto& c : cases) {
        const Rect r = Rect::FromPoints(c.points);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
    }
    // The box is not stretched to reach the origin, so an all-negative quad keeps negative maxima.
    const Point negative[4] = {{-9, -8}, {-2, -8}, {-2, -1}, {-9, -1}};
    const Rect r = Rect::FromPoints(negative);
    EXPECT_LT(r.GetMaxX(), 0);
    EXPECT_LT(r.GetMaxY(), 0);
}

TEST(Rect, CornersOriginAndSize)
{
    Rect r(2, 3, 10, 20);
    // Bottom means y + height, so y grows downward: (2, 3, 10, 20) has its bottom-right corner at
    // (12, 23).
    EXPECT_FLOAT_EQ(r.GetTopRight().x, 12);
    EXPECT_FLOAT_EQ(r.GetTopRight().y, 3);
    EXPECT_FLOAT_EQ(r.GetBottomLeft().x, 2);
    EXPECT_FLOAT_EQ(r.GetBottomLeft().y, 23);
    EXPECT_FLOAT_EQ(r.GetBottomRight().x, 12);
    EXPECT_FLOAT_EQ(r.GetBottomRight().y, 23);

    r.SetOrigin({-1, -2});
    r.SetSize({4, 5});
    EXPECT_FLOAT_EQ(r.GetOrigin().x, -1);
    EXPECT_FLOAT_EQ(r.GetOrigin().y, -2);
    EXPECT_FLOAT_EQ(r.GetSize().x, 4);
    EXPECT_FLOAT_EQ(r.GetSize().y, 5);
    // After setting the origin to (-1, -2) and the size to (4, 5), the maxima are -1 + 4 and -2 +
    // 5.
    EXPECT_FLOAT_EQ(r.GetMaxX(), 3);
    EXPECT_FLOAT_EQ(r.GetMaxY(), 3);

    EXPECT_EQ(ph::kEmptyRect.x, 0);
    EXPECT_EQ(ph::kEmptyRect.y, 0);
    EXPECT_EQ(ph::kEmptyRect.width, 0);
    EXPECT_EQ(ph::kEmptyRect.height, 0);
}

} // namespace

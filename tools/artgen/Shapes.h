// Signed distances (negative inside, in pixels) of the shapes the art is
// built from, and ways to combine them.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {

struct Point {
    float x, y;
};

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

inline float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }

// Approximate distance to an axis-aligned ellipse (exact on the axes).
inline float Ellipse(float x, float y, float cx, float cy, float rx, float ry)
{
    const float k = Length((x - cx) / rx, (y - cy) / ry);
    return (k - 1.0f) * std::min(rx, ry);
}

// Rectangle from (x0, y0) to (x1, y1) with corners rounded by `radius`.
inline float RoundBox(float x, float y, float x0, float y0, float x1, float y1, float radius = 0)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float qx = std::fabs(x - cx) - ((x1 - x0) / 2 - radius);
    const float qy = std::fabs(y - cy) - ((y1 - y0) / 2 - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A stroke from a to b whose radius goes from ra to rb.
inline float Capsule(float x, float y, Point a, Point b, float ra, float rb)
{
    const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    const float t = len2 > 0 ? std::min(1.0f, std::max(0.0f, (px * bx + py * by) / len2)) : 0.0f;
    return Length(px - bx * t, py - by * t) - (ra + (rb - ra) * t);
}

// Exact distance to a simple polygon (any winding).
inline float Polygon(float x, float y, const std::vector<Point>& v)
{
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = x - v[i].x, wy = y - v[i].y;
        const float t = std::min(1.0f, std::max(0.0f, (wx * ex + wy * ey) / (ex * ex + ey * ey)));
        const float dx = wx - ex * t, dy = wy - ey * t;
        d = std::min(d, dx * dx + dy * dy);
        if ((v[i].y > y) != (v[j].y > y) && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

// Turns (x, y) about (cx, cy) by -angle, so a shape given unrotated in the
// new coordinates appears turned by +angle (radians, clockwise on screen).
inline Point Unrotate(float x, float y, float cx, float cy, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = x - cx, dy = y - cy;
    return {cx + dx * c + dy * s, cy - dx * s + dy * c};
}

} // namespace artgen

namespace artgen {

// Lighting of a raised shape near its edge: -1 (edge facing away from the
// light) to 1 (facing it), fading to 0 `width` pixels inside. The light
// comes from the upper left.
template <class Distance>
float Bevel(Distance distance, float x, float y, float width)
{
    const float e = 0.35f;
    float gx = distance(x + e, y) - distance(x - e, y);
    float gy = distance(x, y + e) - distance(x, y - e);
    const float len = Length(gx, gy);
    if (len < 1e-6f)
        return 0;
    gx /= len;
    gy /= len;
    const float depth = -distance(x, y);
    const float rim = 1 - std::min(1.0f, std::max(0.0f, depth / width));
    return (gx * -0.6f + gy * -0.8f) * rim;
}

} // namespace artgen

#pragma once

#include "foundation/Vector.h"

#include <limits>

namespace ph {

// An axis-aligned rectangle: origin (x, y) at the top left, extending width to
// the right and height downward. Scripts see Rect_t<float> as "Rect".
template <class T>
struct Rect_t {
    T x;
    T y;
    T width;
    T height;

    constexpr Rect_t() : x(0), y(0), width(0), height(0) {}
    constexpr Rect_t(T x_, T y_, T width_, T height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    constexpr Vector<T> GetOrigin() const { return Vector<T>(x, y); }
    constexpr Vector<T> GetSize() const { return Vector<T>(width, height); }
    void SetOrigin(const Vector<T>& origin) { x = origin.x; y = origin.y; }
    void SetSize(const Vector<T>& size) { width = size.x; height = size.y; }

    constexpr T GetMaxX() const { return x + width; }
    constexpr T GetMaxY() const { return y + height; }

    constexpr Vector<T> GetTopRight() const { return Vector<T>(x + width, y); }
    constexpr Vector<T> GetBottomLeft() const { return Vector<T>(x, y + height); }
    constexpr Vector<T> GetBottomRight() const { return Vector<T>(x + width, y + height); }

    // All four edges count as inside, so a rectangle of width 0 still holds
    // the points on its left edge.
    bool Contains(const Vector<T>& point) const
    {
        // Rounded to T before comparing, so a point exactly on the far edge
        // is inside whatever precision the sum was computed in.
        const T right = x + width;
        const T bottom = y + height;
        return x <= point.x && point.x <= right && y <= point.y && point.y <= bottom;
    }

    // The smallest rectangle holding the four points (the corners of a
    // transformed quad).
    static Rect_t FromPoints(const Vector<T> (&points)[4])
    {
        T minX = std::numeric_limits<T>::max();
        T minY = std::numeric_limits<T>::max();
        T maxX = std::numeric_limits<T>::lowest();
        T maxY = std::numeric_limits<T>::lowest();
        for (const Vector<T>& p : points) {
            minX = p.x < minX ? p.x : minX;
            minY = p.y < minY ? p.y : minY;
            maxX = p.x > maxX ? p.x : maxX;
            maxY = p.y > maxY ? p.y : maxY;
        }
        return Rect_t(minX, minY, maxX - minX, maxY - minY);
    }
};

// The empty rectangle: all four fields 0.
inline constexpr Rect_t<float> kEmptyRect{};

} // namespace ph

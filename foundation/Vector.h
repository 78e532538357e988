#pragma once

namespace ph {

// A 2D point or size in pixels. Scripts see Vector<float> as "Point".
template <class T>
struct Vector {
    T x;
    T y;

    constexpr Vector() : x(0), y(0) {}
    constexpr Vector(T x_, T y_) : x(x_), y(y_) {}
};

// Component-wise division; input events use it to scale the mouse point by
// the screen scale.
template <class T>
constexpr Vector<T> operator/(const Vector<T>& a, const Vector<T>& b)
{
    return Vector<T>(a.x / b.x, a.y / b.y);
}

} // namespace ph

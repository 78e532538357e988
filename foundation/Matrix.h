#pragma once

#include "foundation/Vector.h"

#include <cmath>

namespace ph {

// A 2D affine transform. A point (x, y) maps to
// (a*x + c*y + tx, b*x + d*y + ty); as a row-vector matrix it is
// [[a, b, 0], [c, d, 0], [tx, ty, 1]].
struct Matrix {
    float a;
    float b;
    float c;
    float d;
    float tx;
    float ty;

    // The identity.
    constexpr Matrix() : a(1), b(0), c(0), d(1), tx(0), ty(0) {}
    constexpr Matrix(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static constexpr Vector<float> Transform(const Vector<float>& p, const Matrix& m)
    {
        return Vector<float>(m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty);
    }

    // In place; the four corners of a quad.
    static void TransformPoints(Vector<float> (&points)[4], const Matrix& m)
    {
        for (Vector<float>& p : points)
            p = Transform(p, m);
    }

    // This becomes "this, then other": a point is mapped by this matrix first
    // and by other second.
    void Concat(const Matrix& o)
    {
        const Matrix t = *this;
        a = t.a * o.a + t.b * o.c;
        b = t.a * o.b + t.b * o.d;
        c = t.c * o.a + t.d * o.c;
        d = t.c * o.b + t.d * o.d;
        tx = t.tx * o.a + t.ty * o.c + o.tx;
        ty = t.tx * o.b + t.ty * o.d + o.ty;
    }

    // Rotation by angle (radians) applied after this transform. With y
    // pointing down a positive angle turns clockwise on screen.
    void Rotate(float angle)
    {
        const float cs = std::cos(angle);
        const float sn = std::sin(angle);
        Concat(Matrix(cs, sn, -sn, cs, 0, 0));
    }

    // False when the transform collapses the plane (a scale of 0, for one) or
    // its inverse does not fit in floats.
    bool IsInvertible() const
    {
        Matrix unused;
        return ComputeInverse(unused);
    }

    // The inverse transform. A matrix that is not invertible gives the zero
    // matrix, which maps every point to (0, 0): callers always get finite
    // coordinates, never NaN (hit tests feed them to texture reads).
    Matrix Inverse() const
    {
        Matrix result;
        if (!ComputeInverse(result))
            return Matrix(0, 0, 0, 0, 0, 0);
        return result;
    }

private:
    bool ComputeInverse(Matrix& out) const
    {
        const float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det))
            return false;
        out = Matrix(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det,
                     (b * tx - a * ty) / det);
        return std::isfinite(out.a) && std::isfinite(out.b) && std::isfinite(out.c) &&
               std::isfinite(out.d) && std::isfinite(out.tx) && std::isfinite(out.ty);
    }
};

} // namespace ph

/*
 * Checks the 2D affine Matrix against hand-worked points: where each of its six coefficients
 * lands, the order in which Concat composes, the in-place transform of four corners, and Inverse
 * for regular and degenerate matrices. The helpers build translation, scale and rotation matrices
 * and compose them, so every case reads in the order its transforms are applied. Inverses are
 * checked by multiplying both ways round and by mapping a point there and back.
 */
#include "foundation/Matrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using ph::Matrix;
using Point = ph::Vector<float>;

const float kPi = 3.14159265358979f;
// Absolute bound for float results of a few operations; the round trip below allows 1e-3.
const float kTolerance = 1e-4f;

// Coefficients are (a, b, c, d, tx, ty), and a point maps to (a*x + c*y + tx, b*x + d*y + ty):
// with (2, 3, 5, 7, 11, 13) the point (1, 10) gives (2 + 50 + 11, 3 + 70 + 13).
Matrix Translation(float x, float y) { return Matrix(1, 0, 0, 1, x, y); }
Matrix Scaling(float sx, float sy) { return Matrix(sx, 0, 0, sy, 0, 0); }
// Built by Rotate on the identity; a quarter turn takes (1, 0) to (0, 1), which is clockwise when
// y points down.
Matrix Rotation(float angle)
{
    Matrix m;
    m.Rotate(angle);
    return m;
}
// Composes so that first is applied before second: Then(Translation(5, 0), Rotation(pi / 2)) takes
// (1, 0) to (6, 0) and then to (0, 6). first is taken by value, so the caller's matrix is
// unchanged.
Matrix Then(Matrix first, const Matrix& second)
{
    first.Concat(second);
    return first;
}

// Compares all six coefficients and prints the case name, so a failing row can be found in the
// table.
void ExpectMatrixNear(const Matrix& m, const Matrix& e, const char* name)
{
    EXPECT_NEAR(m.a, e.a, kTolerance) << name;
    EXPECT_NEAR(m.b, e.b, kTolerance) << name;
    EXPECT_NEAR(m.c, e.c, kTolerance) << name;
    EXPECT_NEAR(m.d, e.d, kTolerance) << name;
    EXPECT_NEAR(m.tx, e.tx, kTolerance) << name;
    EXPECT_NEAR(m.ty, e.ty, kTolerance) << name;
}

struct TransformCase {
    const char* name;
    Matrix m;
    Point in;
    Point out;
};

TEST(Matrix, TransformAndConcatOrder)
{
    const std::vector<TransformCase> cases = {
        {"identity", Matrix(), {3, -4}, {3, -4}},
        {"every coefficient in its place", Matrix(2, 3, 5, 7, 11, 13), {1, 10}, {2 + 50 + 11, 3 + 70 + 13}},
        {"translate", Translation(5, -2), {1, 1}, {6, -1}},
        {"scale", Scaling(2, 0.5f), {3, 4}, {6, 2}},
        {"rotate a quarter turn: x axis to y axis (clockwise on screen)", Rotation(kPi / 2), {1, 0}, {0, 1}},
        {"rotate a half turn", Rotation(kPi), {2, 3}, {-2, -3}},
        {"rotate negative", Rotation(-kPi / 2), {1, 0}, {0, -1}},
        {"translate then rotate", Then(Translation(5, 0), Rotation(kPi / 2)), {1, 0}, {0, 6}},
        {"rotate then translate", Then(Rotation(kPi / 2), Translation(5, 0)), {1, 0}, {5, 1}},
        {"scale then translate", Then(Scaling(2, 3), Translation(10, 20)), {1, 1}, {12, 23}},
        {"translate then scale", Then(Translation(10, 20), Scaling(2, 3)), {1, 1}, {22, 63}},
        {"Rotate appends to an existing transform", [] {
             // Rotate on a matrix that already translates applies the rotation after the
             // translation, which matches the translate-then-rotate case.
             Matrix m = Translation(5, 0);
             m.Rotate(kPi / 2);
             return m;
         }(), {1, 0}, {0, 6}},
    };
    // Transform is static and takes the point first and the matrix second.
    for (const auto& c : cases) {
        const Point p = Matrix::Transform(c.in, c.m);
        EXPECT_NEAR(p.x, c.out.x, kTolerance) << c.name;
        EXPECT_NEAR(p.y, c.out.y, kTolerance) << c.name;
    }
}

TEST(Matrix, ConcatMatchesMappingTwice)
{
    // Composition must agree with applying the two transforms one by one, for
    // transforms that do not commute.
    const Matrix first(1.5f, 0.25f, -0.75f, 2, 3, -4);
    const Matrix second(0.5f, -1, 2, 0.25f, -7, 9);
    const Matrix both = Then(first, second);
    // The origin checks the translations alone, the two unit points check each column of the
    // linear part, and the last point is general.
    for (const Point p : {Point(0, 0), Point(1, 0), Point(0, 1), Point(-3.5f, 8)}) {
        const Point expected = Matrix::Transform(Matrix::Transform(p, first), second);
        const Point actual = Matrix::Transform(p, both);
        EXPECT_NEAR(actual.x, expected.x, kTolerance);
        EXPECT_NEAR(actual.y, expected.y, kTolerance);
    }
}

TEST(Matrix, TransformPointsMapsAllFourInPlace)
{
    Point corners[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    // Scale by 2, then translate by (100, 50): the corner (10, 5) becomes (20, 10) and then (120,
    // 60).
    Matrix::TransformPoints(corners, Then(Scaling(2, 2), Translation(100, 50)));
    const Point expected[4] = {{100, 50}, {120, 50}, {120, 60}, {100, 60}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i].y) << i;
    }
}

struct InverseCase {
    const char* name;
    Matrix m;
};

TEST(Matrix, InverseUndoesTheTransform)
{
    const std::vector<InverseCase> cases = {
        {"identity", Matrix()},
        {"translation", Translation(-12, 40)},
        {"scale", Scaling(4, 0.25f)},
        {"mirror", Scaling(-1, 1)},
        {"rotation", Rotation(0.7f)},
        {"element-like: scale, rotate, translate",
         Then(Then(Scaling(1.5f, 0.5f), Rotation(-2.1f)), Translation(320, 240))},
        {"shear", Matrix(1, 0.5f, -0.3f, 1, 2, 3)},
        {"very small but regular scale", Scaling(1e-3f, 1e-3f)},
    };
    const Matrix identity;
    for (const auto& c : cases) {
        // Every case has a determinant ad - bc that float can hold; the smallest, for scale 1e-3,
        // is 1e-6.
        EXPECT_TRUE(c.m.IsInvertible()) << c.name;
        const Matrix inverse = c.m.Inverse();
        // Both products must give the identity, since a one-sided inverse would pass only one of
        // the checks.
        ExpectMatrixNear(Then(c.m, inverse), identity, c.name);
        ExpectMatrixNear(Then(inverse, c.m), identity, c.name);
        const Point p(17, -6);
        const Point back = Matrix::Transform(Matrix::Transform(p, c.m), inverse);
        // This bound is looser than kTolerance because the point goes through two transforms, one
        // of which translates by hundreds in the element-like case.
        EXPECT_NEAR(back.x, p.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, p.y, 1e-3f) << c.name;
    }
}

TEST(Matrix, SingularInverseIsTheZeroMatrixNotNaN)
{
    // A collapsed element (scale 0) has no inverse. Hit tests map the mouse
    // through the inverse and read a texture pixel there, so the result must
    // stay finite: every point maps to (0, 0).
    const std::vector<InverseCase> cases = {
        {"scale 0", Then(Scaling(0, 0), Translation(100, 100))},
        {"scale 0 horizontally only", Then(Scaling(0, 1), Translation(100, 100))},
        {"scale 0 vertically, rotated", Then(Scaling(2, 0), Rotation(0.5f))},
        {"parallel rows", Matrix(1, 2, 2, 4, 5, 6)},
        {"all zero", Matrix(0, 0, 0, 0, 0, 0)},
        {"determinant underflows to 0", Scaling(1e-30f, 1e-30f)},
        {"inverse coefficient overflows", Scaling(1e-39f, 1e10f)},
        {"infinite coefficient", Matrix(INFINITY, 0, 0, 1, 0, 0)},
        {"NaN coefficient", Matrix(1, 0, 0, 1, NAN, 0)},
        {"huge translation against a tiny scale", Matrix(1e-19f, 0, 0, 1e-19f, FLT_MAX, 0)},
    };
    // IsInvertible refuses each case for one of these reasons: a determinant that is exactly zero;
    // one that underflows (1e-30 squared is below the float range); an inverse coefficient too
    // large for float (1 / 1e-39 and FLT_MAX / 1e-19 exceed FLT_MAX); or an infinite or NaN
    // coefficient.
    for (const auto& c : cases) {
        EXPECT_FALSE(c.m.IsInvertible()) << c.name;
        const Matrix inverse = c.m.Inverse();
        ExpectMatrixNear(inverse, Matrix(0, 0, 0, 0, 0, 0), c.name);
        const Point p = Matrix::Transform(Point(123.5f, -7), inverse);
        // Exact equality is required: with an all-zero inverse the point must come out as exactly
        // (0, 0).
        EXPECT_EQ(p.x, 0) << c.name;
        EXPECT_EQ(p.y, 0) << c.name;
    }
}

} // namespace

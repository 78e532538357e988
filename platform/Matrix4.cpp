/*
 * Builds 4 x 4 float matrices for row vectors multiplied on the left: translations sit in row 3,
 * and a * b applies a first, then b.
 */
#include "platform/Matrix4.h"

#include <cmath>

namespace platform {

Matrix4 Matrix4::Identity()
{
    return Scaling(1.0f, 1.0f, 1.0f);
}

Matrix4 Matrix4::Scaling(float x, float y, float z)
{
    Matrix4 r{};
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1.0f;
    return r;
}

Matrix4 Matrix4::Translation(float x, float y, float z)
{
    Matrix4 r = Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

// With row vectors, (1, 0) turns to (cos, sin), so positive angles turn x toward y.
Matrix4 Matrix4::RotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4 r = Identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float zNear,
                              float zFar)
{
    Matrix4 r{};
    // Maps left..right to -1..1: Orthographic(0, 800, ...) sends x = 800 to 800 x 2/800 - 1 = 1,
    // and z 0..1 goes to -1..1.
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 2.0f / (zFar - zNear);
    r.m[3][0] = (left + right) / (left - right);
    r.m[3][1] = (bottom + top) / (bottom - top);
    r.m[3][2] = (zNear + zFar) / (zNear - zFar);
    r.m[3][3] = 1.0f;
    return r;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

} // namespace platform

#pragma once

namespace platform {

// A 4 x 4 transform in the row-vector convention: a point p maps to p x M,
// so in a product A x B the transform A applies first. m[3][0..2] hold the
// translation.
struct Matrix4 {
    float m[4][4];

    static Matrix4 Identity();
    static Matrix4 Scaling(float x, float y, float z);
    static Matrix4 Translation(float x, float y, float z);
    // Turns x towards y by the angle (radians).
    static Matrix4 RotationZ(float angle);
    // Maps the box [left, right] x [bottom, top] x [near, far] onto the
    // device's clip box (x and y in -1..1, depth 0..1 becoming -1..1).
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float zNear,
                                float zFar);
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

} // namespace platform

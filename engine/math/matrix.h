#pragma once
// 4x4 matrices for column vectors (p' = M * p), stored row by row: m[row][col]. The camera uses
// them in the usual GPU convention: view space looks down -z, clip space is -1..1 on all axes.
#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {

struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{};

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    // Translation, then rotation, then scale applied to a point in that order from the right:
    // TRS(t, r, s) * p == t + r * (s * p).
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& r);
    static Matrix4x4 Scale(const Vector3& s);
    // Projection with a vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float& operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }

    Matrix4x4 transpose() const;
    // General inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    float determinant() const;

    // Full transform with the perspective divide.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform only (the bottom row is taken as 0 0 0 1).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: no translation.
    Vector3 MultiplyVector(const Vector3& v) const;
    Vector4 operator*(const Vector4& v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine

#pragma once

#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4x4 matrix acting on column vectors (M * v). Stored column-major: m[column * 4 + row].
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);   // scale, rotate, translate
    // Orthographic projection onto [-1, 1] in x and y.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float Get(int row, int column) const { return m[column * 4 + row]; }
    void Set(int row, int column, float value) { m[column * 4 + row] = value; }

    std::optional<Matrix4x4> Inverse() const;     // nullopt when singular
    Matrix4x4 InverseOrIdentity() const;
    Vector3 MultiplyPoint(const Vector3& p) const;       // full projective transform
    Vector3 MultiplyPoint3x4(const Vector3& p) const;    // affine part only
    Vector3 MultiplyVector(const Vector3& v) const;      // rotation and scale only
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);   // b first, then a
bool operator==(const Matrix4x4& a, const Matrix4x4& b);       // approximate

} // namespace engine

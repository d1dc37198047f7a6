/*
 * Builds, combines, inverts and applies 4x4 transforms. The factories start from the default
 * identity and fill in only the cells they need, so their bottom row stays 0, 0, 0, 1 and the
 * results are affine. Cells are reached by row and column through `Get` and `Set`, except in
 * `Inverse` and the comparison, which index the column-major array directly. Points pick up the
 * translation in column 3, while `MultiplyVector` leaves it out.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Translate(const Vector3& t)
{
    Matrix4x4 r;
    r.Set(0, 3, t.x);
    r.Set(1, 3, t.y);
    r.Set(2, 3, t.z);
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn)
{
    // The formulas below hold only for a unit quaternion; normalising first keeps stray length
    // from turning into scale. Each column is where that axis ends up: 90 degrees about z gives
    // column 0 = (0, 1, 0), so x turns into y.
    const Quaternion q = qIn.Normalized();
    Matrix4x4 r;
    r.Set(0, 0, 1 - 2 * (q.y * q.y + q.z * q.z));
    r.Set(0, 1, 2 * (q.x * q.y - q.w * q.z));
    r.Set(0, 2, 2 * (q.x * q.z + q.w * q.y));
    r.Set(1, 0, 2 * (q.x * q.y + q.w * q.z));
    r.Set(1, 1, 1 - 2 * (q.x * q.x + q.z * q.z));
    r.Set(1, 2, 2 * (q.y * q.z - q.w * q.x));
    r.Set(2, 0, 2 * (q.x * q.z - q.w * q.y));
    r.Set(2, 1, 2 * (q.y * q.z + q.w * q.x));
    r.Set(2, 2, 1 - 2 * (q.x * q.x + q.y * q.y));
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s)
{
    Matrix4x4 r;
    r.Set(0, 0, s.x);
    r.Set(1, 1, s.y);
    r.Set(2, 2, s.z);
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s)
{
    // Gives the same result as Translate * Rotate * Scale without the two matrix products. Scaling
    // whole columns applies the scale before the rotation; scaling rows would apply it afterwards.
    // The translation is written last and is not scaled.
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.Set(row, 0, r.Get(row, 0) * s.x);
        r.Set(row, 1, r.Get(row, 1) * s.y);
        r.Set(row, 2, r.Get(row, 2) * s.z);
    }
    r.Set(0, 3, t.x);
    r.Set(1, 3, t.y);
    r.Set(2, 3, t.z);
    return r;
}

// Each pair of bounds must differ, as their difference is a divisor. With left = 0 and right =
// 800, x is multiplied by 0.0025 and shifted by -1, so 0 maps to -1 and 800 to 1. Depth runs along
// negative z: z = -zNear maps to -1 and z = -zFar to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 r;
    r.Set(0, 0, 2.0f / (right - left));
    r.Set(1, 1, 2.0f / (top - bottom));
    r.Set(2, 2, -2.0f / (zFar - zNear));
    r.Set(0, 3, -(right + left) / (right - left));
    r.Set(1, 3, -(top + bottom) / (top - bottom));
    r.Set(2, 3, -(zFar + zNear) / (zFar - zNear));
    return r;
}

std::optional<Matrix4x4> Matrix4x4::Inverse() const
{
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 determinant (a cofactor), already transposed into place, so
    // dividing them all by the determinant gives the inverse. The signs and indices form a strict
    // pattern; check any edit by multiplying the result with the source matrix.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column of the matrix, reusing four of the cofactors just computed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so very small scales count as singular too: a uniform scale of
    // 0.00001 has a determinant of 1e-15 and gives nullopt.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// A singular matrix silently becomes identity; call `Inverse` where the failure matters.
Matrix4x4 Matrix4x4::InverseOrIdentity() const { return Inverse().value_or(Matrix4x4{}); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    const Vector3 a = MultiplyPoint3x4(p);
    const float w = Get(3, 0) * p.x + Get(3, 1) * p.y + Get(3, 2) * p.z + Get(3, 3);
    // For an affine matrix w is 1 and the division changes nothing. When w is almost zero the
    // point has no finite image, and the undivided result is returned.
    return std::fabs(w) < 1e-12f ? a : a / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    return {Get(0, 0) * p.x + Get(0, 1) * p.y + Get(0, 2) * p.z + Get(0, 3),
            Get(1, 0) * p.x + Get(1, 1) * p.y + Get(1, 2) * p.z + Get(1, 3),
            Get(2, 0) * p.x + Get(2, 1) * p.y + Get(2, 2) * p.z + Get(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z,
            Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
            Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    // The product is built in a separate matrix, so passing the same matrix as both operands
    // works.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a.Get(row, k) * b.Get(k, col);
            r.Set(row, col, s);
        }
    }
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b)
{
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute per cell. Near 1000, neighbouring floats are about 6e-5 apart,
        // so translations of that size must match exactly.
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
    }
    return true;
}

} // namespace engine

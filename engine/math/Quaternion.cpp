/*
 * Builds, combines, interpolates and applies rotations, and reads them back as Euler angles.
 * `Euler` and `EulerAngles` share one order, y * x * z with the rightmost applied first, so the
 * two must change together. As q and -q are the same rotation, `Angle`, `Slerp` and the comparison
 * allow for the sign.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

float WrapDegrees(float degrees)
{
    float d = Mathf::Repeat(degrees, 360.0f);
    // Rounding can leave an angle a hair below zero, which wraps to almost 360: -0.0001 becomes
    // 359.9999 and is returned as 0.
    if (d > 359.9995f) d = 0.0f;
    return d;
}

} // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis)
{
    const Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    return AngleAxis(y, Vector3::Up()) * AngleAxis(x, Vector3::Right()) * AngleAxis(z, Vector3::Forward());
}

Quaternion Quaternion::Inverse(const Quaternion& q)
{
    const float n = Dot(q, q);
    if (n <= 0.0f) return Identity();
    // Dividing by the squared length makes this a true inverse for non-unit input as well.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b)
{
    const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Rounding can push the dot product past 1, where `acos` would return NaN.
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t)
{
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float cosine = Dot(a, b);
    // A negative dot product means the long way round; negating one end keeps its rotation and
    // takes the shorter arc.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Close to 1 the sine nears zero and the division loses precision, so the plain linear weights
    // stay in use. Both inputs should be unit length, because the cosine is taken from them as
    // they are.
    if (cosine < 0.9995f) {
        const float angle = std::acos(cosine);
        const float s = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Normalized() const
{
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Vector3 Quaternion::EulerAngles() const
{
    // The rotation is Ry * Rx * Rz; read the angles back from its matrix.
    const Quaternion q = Normalized();
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y;
    float z;
    // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart, so
    // z is set to 0 and y takes the whole turn. Otherwise the triple may differ from the one given
    // to `Euler`: (100, 0, 0) reads back as (80, 180, 180), the same rotation.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        y = std::atan2(-m20, m00);
        z = 0.0f;
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg), WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v)
{
    // v + 2w(u x v) + 2(u x (u x v)), u the vector part.
    const Vector3 u{q.x, q.y, q.z};
    // Assumes a unit q; any other length would distort the result.
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// Unit rotations less than about 0.16 degrees apart compare equal.
bool operator==(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }

} // namespace engine

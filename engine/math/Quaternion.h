#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion. Euler angles are in degrees and applied z, then x, then y
// (roll, pitch, yaw), the usual order for a left-handed, y-up world.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);   // a zero axis gives identity
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);   // t clamped
    static float Dot(const Quaternion& a, const Quaternion& b);
    static float Angle(const Quaternion& a, const Quaternion& b);      // degrees between them

    Vector3 EulerAngles() const;      // each in [0, 360)
    Quaternion Normalized() const;    // zero becomes identity
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);   // b first, then a
Vector3 operator*(const Quaternion& q, const Vector3& v);         // rotates v
bool operator==(const Quaternion& a, const Quaternion& b);        // same rotation, within tolerance
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace engine

/*
 * Holds three floats as a plain value with component-wise arithmetic, so vectors can be copied
 * freely and own nothing. The compound operators on the struct do the work; the free binary
 * operators take the vector they change by value, modify that copy and return it. Equality is
 * tolerant and inequality is its negation, so the two cannot disagree.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A 3D vector or point. World space is left-handed: x right, y up, z away from the viewer.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected; as a screen point given to
    // Camera it then means zero distance in front of the camera.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}   // z = 0
    // Explicit, so that losing z has to be spelled out at the call.
    explicit operator Vector2() const { return {x, y}; }

    static Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    float Magnitude() const;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;                  // zero stays zero

    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Distance(const Vector3& a, const Vector3& b);
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);   // t clamped to [0, 1]
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
};

inline Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
inline Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return a *= s; }
inline Vector3 operator*(float s, Vector3 a) { return a *= s; }
inline Vector3 operator/(Vector3 a, float s) { return a /= s; }
// Not transitive: a may equal b and b equal c while a and c differ, so it does not suit hashing or
// ordered keys.
bool operator==(const Vector3& a, const Vector3& b); // approximate, as the engine's vectors compare
inline bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

} // namespace engine

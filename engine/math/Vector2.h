#pragma once

namespace engine {

// A 2D vector or point. Screen and UI coordinates have x to the right and y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static Vector2 Zero() { return {0.0f, 0.0f}; }
    static Vector2 One() { return {1.0f, 1.0f}; }

    float Magnitude() const;
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;                  // zero stays zero

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);   // t clamped to [0, 1]
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }

    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
};

inline Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
inline Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
inline Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float s) { return a *= s; }
inline Vector2 operator*(float s, Vector2 a) { return a *= s; }
inline Vector2 operator/(Vector2 a, float s) { return a /= s; }
bool operator==(const Vector2& a, const Vector2& b); // approximate, as the engine's vectors compare
inline bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

} // namespace engine

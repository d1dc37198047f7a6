/*
 * Computes 2D lengths, directions, clamped blends and tolerant equality, building on the header's
 * operators.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector2 Vector2::Normalized() const
{
    const float m = Magnitude();
    // Below this length the division would magnify rounding noise or divide by zero.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t)
{
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Compares against the square of a 1e-5 distance, sparing a square root.
bool operator==(const Vector2& a, const Vector2& b) { return (a - b).SqrMagnitude() < 1e-10f; }

} // namespace engine

/*
 * Stateless float helpers for clamping, interpolation, tolerant comparison and wrapping; the
 * clamped interpolations build on `Clamp01`, and `DeltaAngle` on `Repeat`.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value)
{
    if (a == b) return 0.0f;
    // Also works for a descending range: a = 10, b = 0, value = 7.5 gives 0.25.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b)
{
    // The tolerance is a fixed 8e-6 for values up to 8 in size and grows with the larger value
    // beyond that.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

float Repeat(float t, float length)
{
    if (length <= 0.0f) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // For a tiny negative t the sum can round up to `length` itself, which must not be returned.
    return r >= length ? 0.0f : r;
}

float DeltaAngle(float current, float target)
{
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

} // namespace engine::Mathf

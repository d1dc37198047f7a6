#pragma once

// Small numeric helpers shared by the math types. Angles are in degrees unless a name says radians.
namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

float Clamp(float value, float min, float max);
float Clamp01(float value);
int Clamp(int value, int min, int max);
float Lerp(float a, float b, float t);          // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value); // 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);           // equal within a relative tolerance
float Repeat(float t, float length);            // wraps t into [0, length)
float DeltaAngle(float current, float target);  // shortest signed difference, in (-180, 180]

} // namespace engine::Mathf

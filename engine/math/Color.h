#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A colour with red, green, blue and alpha as floats in [0, 1] (not clamped while computing).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color Yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // "#RRGGBB" or "#RRGGBBAA" (also "#RGB", "#RGBA"; the '#' is optional); nullopt when malformed.
    static std::optional<Color> FromHex(std::string_view hex);
    std::string ToHex() const;        // "RRGGBBAA", upper case, no '#'
    static Color Lerp(const Color& a, const Color& b, float t);   // t clamped to [0, 1]
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
bool operator==(const Color& a, const Color& b);   // within 1/512 per channel
inline bool operator!=(const Color& a, const Color& b) { return !(a == b); }

} // namespace engine

/*
 * Converts colours to and from hex text, and blends and compares them. Parsing and printing meet
 * at the byte scale, where channel 1.0 is 255; `ToHex` clamps and rounds, so values outside [0, 1]
 * do not survive the trip.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <cstdio>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result in 0 to 255, so `ToHex` prints exactly two digits per channel
// and its eight digits plus terminator fit the buffer. A channel of 0.5 is 127.5, rounded to 128,
// or "80".
int ToByte(float channel) { return static_cast<int>(std::lround(Mathf::Clamp01(channel) * 255.0f)); }

} // namespace

std::optional<Color> Color::FromHex(std::string_view hex)
{
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    const bool shortForm = hex.size() == 3 || hex.size() == 4;
    if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1, so the three- and six-digit forms come out opaque.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t width = shortForm ? 1 : 2;
    for (std::size_t i = 0; i * width < hex.size(); ++i) {
        int value = 0;
        for (std::size_t k = 0; k < width; ++k) {
            const int digit = HexDigit(hex[i * width + k]);
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        // Multiplying by 17 doubles the digit: A is 10, and 170 is AA. So "#F80" reads as FF8800.
        if (shortForm) value *= 17;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::ToHex() const
{
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return text;
}

Color Color::Lerp(const Color& a, const Color& b, float t)
{
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool operator==(const Color& a, const Color& b)
{
    // Just under half of a 1/255 step, so neighbouring byte values still compare as different.
    constexpr float tolerance = 1.0f / 512.0f;
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance &&
           std::fabs(a.a - b.a) <= tolerance;
}

} // namespace engine

#pragma once

// Colour encoding and parsing of the interface: bytes are channel x 255 rounded to the nearest
// whole number, ties to even; hexadecimal forms are upper case; in parsing, a character that is
// not a hexadecimal digit counts as 15.

#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvet {

class ColorHelper {
public:
    static std::uint32_t ColorToInt(const engine::Color& c);   // RRGGBBAA; channels not clamped
    static std::string Encode(const engine::Color& c);          // "RRGGBB"
    static std::string EncodeColor24(const engine::Color& c) { return Encode(c); }
    static std::string Encode32(const engine::Color& c);        // "RRGGBBAA"
    static std::string EncodeColor32(const engine::Color& c) { return Encode32(c); }
    static std::string EncodeAlpha(float a);                    // two digits, clamped to 0-255
    static engine::Color IntToColor(std::uint32_t value);
    static engine::Color HexToColor(std::uint32_t value) { return IntToColor(value); }
    static engine::Color ParseColor24(std::string_view text, size_t offset);   // alpha 1
    static engine::Color ParseColor(std::string_view text, size_t offset) { return ParseColor24(text, offset); }
    static engine::Color ParseColor32(std::string_view text, size_t offset);
    static float ParseAlpha(std::string_view text, size_t index);  // digits at index+1 and index+2
    static engine::Color SetAlpha(const engine::Color& color, float a);   // a clamped to 0-1
};

// The debug pages' palette (RRGGBBAA), the values the debug menu shows its texts in.
struct DebugPalette {
    static const engine::Color White;
    static const engine::Color Yellow;
    static const engine::Color Green;
    static const engine::Color Red;
    static const engine::Color Cyan;
    static const engine::Color Gray;
    static const engine::Color Blue;
};

} // namespace korvet

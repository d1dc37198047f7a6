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
    static constexpr engine::Color IntToColor(std::uint32_t value);   // RRGGBBAA, each channel its byte / 255
    static constexpr engine::Color HexToColor(std::uint32_t value) { return IntToColor(value); }
    static engine::Color ParseColor24(std::string_view text, size_t offset);   // alpha 1
    static engine::Color ParseColor(std::string_view text, size_t offset) { return ParseColor24(text, offset); }
    static engine::Color ParseColor32(std::string_view text, size_t offset);
    static float ParseAlpha(std::string_view text, size_t index);  // digits at index+1 and index+2
    static engine::Color SetAlpha(const engine::Color& color, float a);   // a clamped to 0-1
};

constexpr engine::Color ColorHelper::IntToColor(std::uint32_t value)
{
    return {static_cast<float>((value >> 24) & 0xFF) / 255.0f, static_cast<float>((value >> 16) & 0xFF) / 255.0f,
            static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
}

// The debug pages' palette (RRGGBBAA): the library's status texts use it here, and the debug menu
// offers the same colours as DebugColor.
struct DebugPalette {
    static constexpr engine::Color White = ColorHelper::IntToColor(0xFFFFFFFFu);
    static constexpr engine::Color Yellow = ColorHelper::IntToColor(0xFFFF62FFu);
    static constexpr engine::Color Green = ColorHelper::IntToColor(0x61FF72FFu);
    static constexpr engine::Color Red = ColorHelper::IntToColor(0xFF7862FFu);
    static constexpr engine::Color Cyan = ColorHelper::IntToColor(0x6CFFFDFFu);
    static constexpr engine::Color Gray = ColorHelper::IntToColor(0xC3C3C3FFu);
    static constexpr engine::Color Blue = ColorHelper::IntToColor(0x5698FFFFu);
    static constexpr engine::Color YellowDark = ColorHelper::IntToColor(0x7B7200FFu);
    static constexpr engine::Color GreenDark = ColorHelper::IntToColor(0x00961AFFu);
    static constexpr engine::Color RedDark = ColorHelper::IntToColor(0xBA0801FFu);
    static constexpr engine::Color CyanDark = ColorHelper::IntToColor(0x008B91FFu);
};

} // namespace korvet

#pragma once

// The fixed palette of the debug pages (the library's DebugPalette under the debug menu's names),
// and the colour-tag shortcuts that wrap a text in one of its colours ("<color=#RRGGBBAA>text</color>").

#include "korvet/core/utilities/ColorHelper.h"

#include <string>
#include <string_view>

namespace korvet {

struct DebugColor {
    static constexpr engine::Color White = DebugPalette::White;
    static constexpr engine::Color Yellow = DebugPalette::Yellow;
    static constexpr engine::Color Green = DebugPalette::Green;
    static constexpr engine::Color Red = DebugPalette::Red;
    static constexpr engine::Color Cyan = DebugPalette::Cyan;
    static constexpr engine::Color Gray = DebugPalette::Gray;
    static constexpr engine::Color Blue = DebugPalette::Blue;
    static constexpr engine::Color YellowDark = DebugPalette::YellowDark;
    static constexpr engine::Color GreenDark = DebugPalette::GreenDark;
    static constexpr engine::Color RedDark = DebugPalette::RedDark;
    static constexpr engine::Color CyanDark = DebugPalette::CyanDark;
};

class DebugColorHelper {
public:
    static std::string White(std::string_view text);
    static std::string Yellow(std::string_view text);
    static std::string Green(std::string_view text);
    static std::string Red(std::string_view text);
    static std::string Cyan(std::string_view text);
    static std::string Gray(std::string_view text);
    static std::string Blue(std::string_view text);
    static std::string YellowDark(std::string_view text);
    static std::string GreenDark(std::string_view text);
    static std::string RedDark(std::string_view text);
    static std::string CyanDark(std::string_view text);
};

}  // namespace korvet

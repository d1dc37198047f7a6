#pragma once

// The fixed palette of the debug pages, and the colour-tag shortcuts that wrap a text in one of
// its colours ("<color=#RRGGBBAA>text</color>").

#include "engine/math/Color.h"

#include <string>
#include <string_view>

namespace korvet {

struct DebugColor {
    static const engine::Color White;
    static const engine::Color Yellow;
    static const engine::Color Green;
    static const engine::Color Red;
    static const engine::Color Cyan;
    static const engine::Color Gray;
    static const engine::Color Blue;
    static const engine::Color YellowDark;
    static const engine::Color GreenDark;
    static const engine::Color RedDark;
    static const engine::Color CyanDark;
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

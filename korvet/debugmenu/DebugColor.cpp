#include "korvet/debugmenu/DebugColor.h"

#include <cstdint>

namespace korvet {

namespace {

// Each channel is its byte divided by 255.
constexpr engine::Color FromHex(std::uint32_t rgba) {
    return engine::Color{static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
                         static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((rgba >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(rgba & 0xFF) / 255.0f};
}

// The tag is built from the palette's own digits, so it reads exactly as the table.
std::string Tag(std::string_view hex, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 26);
    out += "<color=#";
    out += hex;
    out += '>';
    out += text;
    out += "</color>";
    return out;
}

}  // namespace

const engine::Color DebugColor::White = FromHex(0xFFFFFFFF);
const engine::Color DebugColor::Yellow = FromHex(0xFFFF62FF);
const engine::Color DebugColor::Green = FromHex(0x61FF72FF);
const engine::Color DebugColor::Red = FromHex(0xFF7862FF);
const engine::Color DebugColor::Cyan = FromHex(0x6CFFFDFF);
const engine::Color DebugColor::Gray = FromHex(0xC3C3C3FF);
const engine::Color DebugColor::Blue = FromHex(0x5698FFFF);
const engine::Color DebugColor::YellowDark = FromHex(0x7B7200FF);
const engine::Color DebugColor::GreenDark = FromHex(0x00961AFF);
const engine::Color DebugColor::RedDark = FromHex(0xBA0801FF);
const engine::Color DebugColor::CyanDark = FromHex(0x008B91FF);

std::string DebugColorHelper::White(std::string_view text) { return Tag("FFFFFFFF", text); }
std::string DebugColorHelper::Yellow(std::string_view text) { return Tag("FFFF62FF", text); }
std::string DebugColorHelper::Green(std::string_view text) { return Tag("61FF72FF", text); }
std::string DebugColorHelper::Red(std::string_view text) { return Tag("FF7862FF", text); }
std::string DebugColorHelper::Cyan(std::string_view text) { return Tag("6CFFFDFF", text); }
std::string DebugColorHelper::Gray(std::string_view text) { return Tag("C3C3C3FF", text); }
std::string DebugColorHelper::Blue(std::string_view text) { return Tag("5698FFFF", text); }
std::string DebugColorHelper::YellowDark(std::string_view text) { return Tag("7B7200FF", text); }
std::string DebugColorHelper::GreenDark(std::string_view text) { return Tag("00961AFF", text); }
std::string DebugColorHelper::RedDark(std::string_view text) { return Tag("BA0801FF", text); }
std::string DebugColorHelper::CyanDark(std::string_view text) { return Tag("008B91FF", text); }

}  // namespace korvet

/*
 * Wraps a text in a rich-text colour tag, with one shortcut per palette colour. Each shortcut
 * passes its eight hex digits, in RRGGBBAA order, to one shared builder that returns a new string.
 * The text goes in unescaped, so tags already inside it stay active and can nest.
 */
#include "korvet/debugmenu/DebugColor.h"

namespace korvet {

namespace {

// The tag is built from the palette's own digits, so it reads exactly as the table.
std::string Tag(std::string_view hex, std::string_view text) {
    std::string out;
    // The fixed parts take 25 characters: 8 for the opening up to the hash, 8 digits, 1 bracket
    // and 8 for the closing tag. Reserving 26 more than the text avoids regrowth.
    out.reserve(text.size() + 26);
    out += "<color=#";
    out += hex;
    out += '>';
    out += text;
    out += "</color>";
    return out;
}

}  // namespace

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

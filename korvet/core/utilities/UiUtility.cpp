/*
 * Builds texts by wrapping and joining strings, with no state kept between calls. Values are first
 * made into bold coloured text, and the Append methods hand that to AppendLine, which writes the
 * finished line into the caller's own string. The time methods split a count of seconds or
 * milliseconds into parts and pad each one with FormatNumber.
 */
#include "korvet/core/utilities/UiUtility.h"

#include "korvet/core/utilities/StringHelper.h"
#include "korvet/core/time/TimeProvider.h"

#include <cmath>
#include <cstdio>

namespace korvet {

std::string UiUtility::ColoredText(std::optional<std::string_view> text, const engine::Color& color)
{
    // An absent text gives an empty pair of colour tags, the same as an empty one.
    return "<color=" + EncodeColor(color) + ">" + std::string(text.value_or("")) + "</color>";
}

std::string UiUtility::Hyperlink(std::string_view text, std::string_view link)
{
    return "<link=" + std::string(link) + ">" + std::string(text) + "</link>";
}

std::string UiUtility::HyperlinkUnderlined(std::string_view text, std::string_view link)
{
    // Unlike Hyperlink, this form puts the link in quotes and underlines the text inside the link
    // tag.
    return "<link=\"" + std::string(link) + "\">" + Underline(text) + "</link>";
}

std::string UiUtility::SizedText(std::string_view text, int size)
{
    return "<size=" + std::to_string(size) + ">" + std::string(text) + "</size>";
}

std::string UiUtility::SizedText(std::string_view text, float percent)
{
    // Rounds to a whole percentage before formatting, so no decimals reach the tag: 1.5 gives 150.
    const long long value = std::llrint(std::nearbyint(static_cast<double>(percent) * 100.0));
    return "<size=" + std::to_string(value) + "%>" + std::string(text) + "</size>";
}

std::optional<std::string> UiUtility::RemoveRichTags(std::optional<std::string_view> origin)
{
    if (!origin) return std::nullopt;
    std::string text(*origin);
    const std::pair<const char*, const char*> steps[] = {
        {"</material>", "<material>"}, {"</color>", "<color>"}, {"</size>", "<size>"},
        {"</i>", "<i>"},               {"</b>", "<b>"},         {"<quad", "quad"},
    };
    for (const auto& [from, to] : steps) text = Replace(text, from, to, true);
    return text;
}

std::string UiUtility::ValidateText(std::string_view m)
{
    std::string text = RemoveRichTags(m).value_or("");
    text = StringHelper::PopSymbols(text, ' ');
    text = StringHelper::PopSymbols(text, static_cast<char>(64));
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

std::optional<std::string> UiUtility::StripJson(std::optional<std::string_view> original)
{
    // Absent input stays absent, so a caller can tell it from a text that was stripped to nothing.
    if (!original) return std::nullopt;
    std::string result;
    for (char c : *original)
        if (c != ' ' && c != '\n') result.push_back(c);
    return result;
}

// Replaces the first match only and leaves later ones alone. The text after the match is taken
// from the source by the length of oldString, so the two strings may differ in length.
std::string UiUtility::Replace(std::string_view source, std::string_view oldString, std::string_view newString,
                               bool ignoreCase)
{
    // An empty search string would match at position 0 and put newString in front of the text.
    if (oldString.empty()) return std::string(source);
    const size_t at = ignoreCase ? StringHelper::FindIgnoreCase(source, oldString) : source.find(oldString);
    if (at == std::string_view::npos) return std::string(source);
    std::string result(source.substr(0, at));
    result.append(newString);
    result.append(source.substr(at + oldString.size()));
    return result;
}

std::string UiUtility::BoldWhite(std::string_view text)
{
    return BoldText(ColoredText(text, DebugPalette::White));
}

std::string UiUtility::ToColoredString(std::nullptr_t)
{
    return BoldText(ColoredText("NULL", DebugPalette::Yellow));
}

std::string UiUtility::ToColoredString(std::optional<std::string_view> value)
{
    // Absent and empty values get different words, so a debug line shows which of the two it was.
    if (!value) return ToColoredString(nullptr);
    if (value->empty()) return BoldText(ColoredText("Empty", DebugPalette::Yellow));
    return BoldWhite(*value);
}

std::string UiUtility::ToColoredString(bool value)
{
    return value ? BoldText(ColoredText("True", DebugPalette::Blue)) : BoldText(ColoredText("False", DebugPalette::Cyan));
}

std::string UiUtility::ToColoredString(std::int64_t value, std::string_view fieldName)
{
    // The match ignores case, so LastModifiedDate is shown as a date while a field called Count
    // stays a plain number.
    if (StringHelper::StartsWithIgnoreCase(fieldName, "date") || StringHelper::EndsWithIgnoreCase(fieldName, "date"))
        return BoldWhite(DateBinary::FromLong(value).ToString());
    return BoldWhite(std::to_string(value));
}

std::string& UiUtility::AppendLine(std::string& str, std::string_view name, const std::string& coloredValue)
{
    str.append(name);
    str.append(": ");
    str.append(coloredValue);
    str.push_back('\n');
    return str;
}

std::string& UiUtility::AppendField(std::string& str, std::string_view fieldName, std::int64_t value)
{
    return AppendLine(str, fieldName, ToColoredString(value, fieldName));
}

std::string& UiUtility::AppendBoolStatus(std::string& str, std::string_view name, bool value)
{
    // Green and red mark a status as good or bad; ToColoredString uses blue and cyan for a plain
    // flag.
    return AppendLine(str, name, value ? BoldText(ColoredText("True", DebugPalette::Green))
                                       : BoldText(ColoredText("False", DebugPalette::Red)));
}

std::string& UiUtility::AppendNonEmptyStr(std::string& str, std::string_view name, std::optional<std::string_view> value)
{
    // Red instead of the yellow of ToColoredString, because here a missing or empty value counts
    // as a problem.
    if (!value) return AppendLine(str, name, BoldText(ColoredText("NULL", DebugPalette::Red)));
    if (value->empty()) return AppendLine(str, name, BoldText(ColoredText("EMPTY", DebugPalette::Red)));
    return AppendLine(str, name, BoldWhite(*value));
}

std::string& UiUtility::AppendDate(std::string& str, std::string_view name, std::int64_t value)
{
    return AppendLine(str, name, BoldWhite(DateBinary::FromLong(value).ToString()));
}

std::string UiUtility::FormatNumber(std::int64_t value, std::string_view format)
{
    // The zeros in the format set the least number of digits; other characters in it have no
    // effect.
    size_t width = 0;
    for (char c : format)
        if (c == '0') ++width;
    // The sign is taken off before padding and does not count towards the width: with "00", -5
    // becomes "-05" and 123 stays "123".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string UiUtility::SecondsToString(std::int64_t sec, std::string_view format)
{
    if (sec < 0) return "0";
    // Hours wrap at 24, so whole days do not show. With "00", 3725 seconds give 1, 2 and 5, hence
    // "01:02:05"; 59 seconds give "00:59", because zero hours are left out but zero minutes are
    // not.
    const std::int64_t hours = (sec / 3600) % 24;
    const std::int64_t minutes = (sec / 60) % 60;
    const std::int64_t seconds = sec % 60;
    std::string text;
    if (hours != 0) text += FormatNumber(hours, format) + ":";
    text += FormatNumber(minutes, format) + ":" + FormatNumber(seconds, format);
    return text;
}

std::string UiUtility::SecondsToStringFloat(double sec, std::string_view format)
{
    // Rounding up keeps a countdown from showing zero while time is left: 4.2 seconds show as 5.
    return SecondsToString(static_cast<std::int64_t>(std::ceil(sec)), format);
}

std::string UiUtility::SecondsToFormat(double sec)
{
    if (sec < 0) return "0";
    // Rounding once to whole milliseconds lets the parts carry into each other: 59.9996 seconds
    // become 60000 ms and show as one minute, not as 59 seconds and 1000 ms.
    const std::int64_t totalMs = std::llround(sec * 1000.0);
    const std::int64_t hours = (totalMs / 3'600'000) % 24;
    const std::int64_t minutes = (totalMs / 60'000) % 60;
    const std::int64_t seconds = (totalMs / 1000) % 60;
    const std::int64_t ms = totalMs % 1000;
    std::string text;
    if (hours != 0) text += FormatNumber(hours, "00") + ":";
    // Milliseconds are padded to four digits, so 3725.5 seconds give "01:02:05:0500".
    text += FormatNumber(minutes, "00") + ":" + FormatNumber(seconds, "00") + ":" + FormatNumber(ms, "0000");
    return text;
}

std::string UiUtility::Percent(double value)
{
    // In the default rounding mode halves go to the even number: 0.125 gives 12.5 and then "12%".
    return std::to_string(std::llrint(std::nearbyint(value * 100.0))) + "%";
}

std::vector<int> UiUtility::GetIntIDs(int count)
{
    std::vector<int> ids;
    // Counts from zero, so 3 gives 0, 1, 2; a zero or negative count gives an empty list.
    for (int i = 0; i < count; ++i) ids.push_back(i);
    return ids;
}

std::string UiUtility::FloatText(double value)
{
    char buffer[64];
    // Six significant digits hide the noise of a float widened to double, so 0.1f shows as 0.1;
    // large values switch to an exponent, as 1234567 does with 1.23457e+06.
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    return buffer;
}

} // namespace korvet

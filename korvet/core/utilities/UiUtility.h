#pragma once

// Rich-text builders, the value lines of the debug pages, and time and number texts.
//
// Rich text is the tag syntax of the interface's labels: <b>, <i>, <u>, <color=#RRGGBBAA>,
// <size=N>, <size=N%> and <link=...>. A value line is "name: value" with the value bold in a debug
// colour and a line break ("\n") at the end; every Append operation returns the builder.

#include "engine/math/Color.h"
#include "korvet/core/utilities/ColorHelper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace korvet {

class UiUtility {
public:
    // ---- Tags -------------------------------------------------------------------------------
    static std::string ColoredText(std::optional<std::string_view> text, const engine::Color& color);
    static std::string EncodeColor(const engine::Color& c) { return "#" + ColorHelper::Encode32(c); }
    static std::string BoldText(std::string_view text) { return "<b>" + std::string(text) + "</b>"; }
    static std::string Bold(std::string_view text) { return BoldText(text); }
    static std::string ItalicText(std::string_view text) { return "<i>" + std::string(text) + "</i>"; }
    static std::string Italic(std::string_view text) { return ItalicText(text); }
    static std::string Underline(std::string_view text) { return "<u>" + std::string(text) + "</u>"; }
    static std::string Hyperlink(std::string_view text, std::string_view link);
    static std::string HyperlinkUnderlined(std::string_view text, std::string_view link);
    static std::string SizedText(std::string_view text, int size);
    static std::string SizedText(std::string_view text, float percent);   // "<size=N%>", N = percent x 100
    static std::string Size(std::string_view text, float percent) { return SizedText(text, percent); }

    // ---- Cleaning ---------------------------------------------------------------------------
    static std::optional<std::string> RemoveRichTags(std::optional<std::string_view> origin);
    static std::string ValidateText(std::string_view text);
    static std::optional<std::string> StripJson(std::optional<std::string_view> original);
    static std::string Replace(std::string_view source, std::string_view oldString, std::string_view newString,
                               bool ignoreCase);

    // ---- Value lines ------------------------------------------------------------------------
    static std::string ToColoredString(std::nullptr_t);
    static std::string ToColoredString(std::optional<std::string_view> value);
    static std::string ToColoredString(const char* value) { return ToColoredString(value ? std::optional<std::string_view>(value) : std::nullopt); }
    static std::string ToColoredString(const std::string& value) { return ToColoredString(std::optional<std::string_view>(value)); }
    static std::string ToColoredString(bool value);
    // A 64-bit value of a field whose name starts or ends with "date" is shown as the date it holds.
    static std::string ToColoredString(std::int64_t value, std::string_view fieldName);
    template <class T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, int> = 0>
    static std::string ToColoredString(T value) { return BoldWhite(NumberText(value)); }

    template <class T> static std::string& AppendValue(std::string& str, std::string_view name, const T& value)
    {
        return AppendLine(str, name, ToColoredString(value));
    }
    // The record-field form: name the field so 64-bit dates are recognised.
    static std::string& AppendField(std::string& str, std::string_view fieldName, std::int64_t value);
    static std::string& AppendBoolStatus(std::string& str, std::string_view name, bool value);
    static std::string& AppendNonEmptyStr(std::string& str, std::string_view name, std::optional<std::string_view> value);
    static std::string& AppendDate(std::string& str, std::string_view name, std::int64_t value);

    // ---- Time and numbers -------------------------------------------------------------------
    static std::string SecondsToString(std::int64_t sec, std::string_view format);
    static std::string SecondsToStringFloat(double sec, std::string_view format);
    static std::string SecondsToFormat(double sec);
    static std::string Percent(double value);
    static std::vector<int> GetIntIDs(int count);

    // A whole number in a numeric format made of zeros ("00" pads to two digits).
    static std::string FormatNumber(std::int64_t value, std::string_view format);

private:
    static std::string BoldWhite(std::string_view text);
    static std::string& AppendLine(std::string& str, std::string_view name, const std::string& coloredValue);
    template <class T> static std::string NumberText(T value)
    {
        if constexpr (std::is_floating_point_v<T>) return FloatText(static_cast<double>(value));
        else return std::to_string(value);
    }
    static std::string FloatText(double value);
};

} // namespace korvet

#pragma once

// Text functions of the library. Null texts of the original API are std::optional here where a
// caller can pass "no text"; ordinal comparisons ignore ASCII case.

#include <optional>
#include <string>
#include <string_view>

namespace korvet {

class StringHelper {
public:
    static bool EqualsIgnoreCase(std::optional<std::string_view> a, std::optional<std::string_view> b);
    // `original` with the first occurrence of `a` (found ignoring case) replaced by `b`; unchanged
    // when `a` is empty or does not occur.
    static std::string ReplaceIgnoreCase(std::string_view original, std::string_view a, std::string_view b);
    static bool StartsWithIgnoreCase(std::optional<std::string_view> s, std::optional<std::string_view> b);
    static bool EndsWithIgnoreCase(std::optional<std::string_view> s, std::optional<std::string_view> b);
    static bool IsNullOrEmpty(std::optional<std::string_view> s) { return !s || s->empty(); }
    // Collapses each run of `r` into one character; texts shorter than two come back unchanged.
    static std::string PopSymbols(std::string_view s, char r);

    // Position of `needle` in `haystack` ignoring ASCII case, or npos.
    static size_t FindIgnoreCase(std::string_view haystack, std::string_view needle, size_t from = 0);
};

} // namespace korvet

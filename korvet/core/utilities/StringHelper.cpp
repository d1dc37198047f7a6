/*
 * Compares, searches and edits text without regard to letter case. The equality, prefix and suffix
 * tests and the replacement all rest on FindIgnoreCase, which compares lowered characters one by
 * one. Absent text fails the comparisons, whereas present but empty text is an ordinary value.
 */
#include "korvet/core/utilities/StringHelper.h"

#include <cctype>

namespace korvet {

namespace {
// std::tolower is undefined for negative values other than EOF, hence the cast through unsigned
// char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
} // namespace

size_t StringHelper::FindIgnoreCase(std::string_view haystack, std::string_view needle, size_t from)
{
    // An empty needle matches at the start position, up to and including the end of the haystack.
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    if (needle.size() > haystack.size()) return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        size_t j = 0;
        while (j < needle.size() && Lower(haystack[i + j]) == Lower(needle[j])) ++j;
        if (j == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool StringHelper::EqualsIgnoreCase(std::optional<std::string_view> a, std::optional<std::string_view> b)
{
    // Two absent texts are not equal either. Equal lengths leave 0 as the only possible match
    // position below, which makes the search a full comparison.
    if (!a || !b || a->size() != b->size()) return false;
    return FindIgnoreCase(*a, *b) == 0;
}

std::string StringHelper::ReplaceIgnoreCase(std::string_view original, std::string_view a, std::string_view b)
{
    if (a.empty()) return std::string(original);
    const size_t at = FindIgnoreCase(original, a);
    if (at == std::string_view::npos) return std::string(original);
    std::string result(original.substr(0, at));
    result.append(b);
    // Skips the length of the searched text, not of the replacement: replacing WORLD by x in
    // "Hello World" cuts at 6, resumes at 11 and gives "Hello x".
    result.append(original.substr(at + a.size()));
    return result;
}

bool StringHelper::StartsWithIgnoreCase(std::optional<std::string_view> s, std::optional<std::string_view> b)
{
    if (!s || !b || b->size() > s->size()) return false;
    return EqualsIgnoreCase(s->substr(0, b->size()), *b);
}

bool StringHelper::EndsWithIgnoreCase(std::optional<std::string_view> s, std::optional<std::string_view> b)
{
    if (!s || !b || b->size() > s->size()) return false;
    return EqualsIgnoreCase(s->substr(s->size() - b->size()), *b);
}

std::string StringHelper::PopSymbols(std::string_view s, char r)
{
    if (s.size() < 2) return std::string(s);
    std::string result(1, s[0]);
    for (size_t i = 1; i < s.size(); ++i) {
        // The comparison uses the source text, so a run of any length keeps its first character:
        // "a//b///c" becomes "a/b/c".
        if (s[i] == r && s[i - 1] == r) continue;
        result.push_back(s[i]);
    }
    return result;
}

} // namespace korvet

/*
 * Turns a text resource into an int on the first call and keeps it in a function-local static for
 * later ones. In the editor the number is 0 and the resource is not touched. A failed load or
 * parse is cached as 0 too, which is why it is logged once and not retried until ResetForTests.
 */
#include "korvet/core/config/BuildNumber.h"

#include "korvet/core/logging/Logger.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

namespace korvet {

namespace {

std::optional<int>& CachedBuildNumber()
{
    static std::optional<int> cachedBuildNumber;
    return cachedBuildNumber;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int ParseBuildNumber(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped here: " +42\n"
    // gives 42.
    if (first != last && *first == '+') ++first;
    int value = 0;
    const auto [ptr, error] = std::from_chars(first, last, value);
    // The ptr test rejects trailing text such as "12a", and 2147483648 fails through the error
    // code as out of range.
    if (first == last || error != std::errc() || ptr != last)
        throw std::invalid_argument("the build number '" + text + "' is not a decimal 32-bit number");
    return value;
}

} // namespace

int BuildNumber::GetBuildNumber()
{
    std::optional<int>& cached = CachedBuildNumber();
    if (cached) return *cached;
    if (engine::Application::IsEditor()) {
        cached = 0;
        return 0;
    }
    try {
        const std::optional<std::string> text = engine::Resources::LoadText(fileName);
        if (!text) throw std::runtime_error(std::string("the resource '") + fileName + "' is missing");
        cached = ParseBuildNumber(*text);
    } catch (const std::exception& e) {
        cached = 0;
        Logger::LogException(e);
    }
    return *cached;
}

void BuildNumber::ResetForTests() { CachedBuildNumber().reset(); }

} // namespace korvet

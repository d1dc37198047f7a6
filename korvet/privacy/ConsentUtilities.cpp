/*
 * Decides which privacy rules fit the device and whether a zip code is Californian. The country
 * questions weigh a country override, the locale countries and the time zone, leaning towards
 * Europe when nothing is known. Zip codes are matched against ranges read from a resource. The
 * first question that needs either triggers one shared set-up, whose result stays in a static
 * state.
 */
#include "korvet/privacy/ConsentUtilities.h"

#include "korvet/core/data/JsonNumbers.h"

#include "engine/core/Resources.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativePluginsInitializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace korvet {

namespace {

struct State {
    // Kept apart from ranges so that a missing or bad resource, which leaves ranges empty, is not
    // loaded again on each question.
    bool loaded = false;
    std::optional<ConsentUtilities::ZipCodeRanges> ranges;
};

State& GetState()
{
    static State state;
    return state;
}

// The one-time set-up: the native plugins must be started before the country is asked, even
// though consent runs before the library's module list.
void EnsureSetUp()
{
    State& state = GetState();
    if (state.loaded) return;
    // Set before the work starts, so a call that comes back here during the plugin start-up
    // returns instead of starting it again.
    state.loaded = true;
    NativePluginsInitializer::CreateInstance()->Initialize();
    if (const auto text = engine::Resources::LoadText(ConsentUtilities::ZipCodeResource))
        state.ranges = ConsentUtilities::ParseRanges(*text);
}

// Decimal 32-bit integer with optional surrounding white space and an optional sign.
std::optional<int> ParseInt32(const std::string& text)
{
    // The whole text must be one number: " 90210 " trims to 90210, while "90210-1234" fails at the
    // dash and gives none.
    size_t start = 0, end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (start == end) return std::nullopt;
    size_t at = start;
    if (text[at] == '+' || text[at] == '-') ++at;
    if (at == end) return std::nullopt;
    for (size_t i = at; i < end; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    // strtoll sets errno only on failure, so an old ERANGE must be cleared first. The digits were
    // checked above, so only the range is left: 4294967296 gives none rather than wrapping to 0.
    errno = 0;
    const long long value = std::strtoll(text.substr(start, end - start).c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

const std::vector<std::string>& ConsentUtilities::EuropeanCountries()
{
    static const std::vector<std::string> countries{"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
                                                    "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT",
                                                    "RO", "SK", "SI", "ES", "SE", "GB", "IS", "NO", "CH", "LI"};
    return countries;
}

bool ConsentUtilities::IsEuropeanCountry(const std::string& countryCode)
{
    // An unknown country falls under the stricter European rules. Other codes must match the list
    // exactly, in capitals.
    if (countryCode.empty()) return true;
    const auto& list = EuropeanCountries();
    return std::find(list.begin(), list.end(), countryCode) != list.end();
}

bool ConsentUtilities::IsEuropeanUser()
{
    EnsureSetUp();
    if (std::optional<std::string> chosen = Native::CountryOverride()) return IsEuropeanCountry(*chosen);
    // Any sign of living in Europe is enough: an English interface in Germany is European.
    const std::vector<std::string> countries = Native::LocaleCountries();
    const std::string region = Native::TimeZoneRegion();
    // Locale US with region "Europe" is European; locales US and FR with region "America" are too,
    // through FR. With no locale countries, region "Asia" gives false and an empty region true.
    if (region == "Europe") return true;
    if (countries.empty()) return region.empty(); // nothing known: the stricter rules
    return std::any_of(countries.begin(), countries.end(), [](const std::string& c) { return IsEuropeanCountry(c); });
}

bool ConsentUtilities::IsAmericanUser()
{
    EnsureSetUp();
    if (Native::CountryCode() != USA_COUNTRY_CODE) return false;
    // An override settles the matter. Without one, a US country code still loses to any European
    // sign, so a US phone on a European time zone is not American here.
    return Native::CountryOverride().has_value() || !IsEuropeanUser();
}

std::optional<ConsentUtilities::ZipCodeRanges> ConsentUtilities::ParseRanges(const std::string& text)
{
    const auto json = nlohmann::json::parse(text, nullptr, false);
    // Parsing runs without exceptions: broken text gives a discarded value, which is not an object
    // and fails this first test.
    if (!json.is_object() || !json.contains("AllRanges") || !json["AllRanges"].is_array()) {
        Logger::LogError("Zip code ranges: the resource is not a JSON object with an \"AllRanges\" array");
        return std::nullopt;
    }
    ZipCodeRanges ranges;
    for (const auto& entry : json["AllRanges"]) {
        if (!entry.is_object() || !entry.contains("b") || !entry.contains("e")) {
            Logger::LogError("Zip code ranges: an entry without integer \"b\" and \"e\" was skipped");
            continue;
        }
        try {
            // A bad entry costs only itself. An empty array still returns a value, so later
            // lookups simply find no match and log no error.
            ranges.AllRanges.push_back({JsonNumbers::ToInt32(entry["b"], "b"), JsonNumbers::ToInt32(entry["e"], "e")});
        } catch (const std::invalid_argument& e) {
            Logger::LogError(std::string("Zip code ranges: an entry was skipped: ") + e.what());
        }
    }
    return ranges;
}

const std::optional<ConsentUtilities::ZipCodeRanges>& ConsentUtilities::ZipcodeRanges()
{
    EnsureSetUp();
    return GetState().ranges;
}

bool ConsentUtilities::IsZipCodeFromCalifornia(const std::string& code)
{
    // An empty code is a plain no, without the error logged for text that is not a number.
    if (code.empty()) return false;
    const auto& ranges = ZipcodeRanges();
    if (!ranges) {
        Logger::LogError("Zipcode Ranges is null or empty");
        return false;
    }
    const auto zip = ParseInt32(code);
    if (!zip) {
        Logger::LogError("Can't parse zip code: " + code);
        return false;
    }
    // Both ends belong to the range: with b 10 and e 20, 10 and 20 match and 21 does not.
    for (const auto& range : ranges->AllRanges)
        if (range.b <= *zip && *zip <= range.e) return true;
    return false;
}

void ConsentUtilities::ResetForTests()
{
    // Clears loaded as well, so the next question repeats the whole set-up, native plugins
    // included.
    GetState() = State{};
}

} // namespace korvet

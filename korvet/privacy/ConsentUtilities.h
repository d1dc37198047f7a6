#pragma once

// Which device countries count as European (GDPR) or American (CCPA), and whether a US zip code
// lies in California. The country is asked of the native bridge on every call. A country that
// cannot be told counts as European, so its user gets the stricter rules.

#include <optional>
#include <string>
#include <vector>

namespace korvet {

class ConsentUtilities {
public:
    static constexpr const char* USA_COUNTRY_CODE = "US";
    static constexpr const char* ZipCodeResource = "CaliforniaZipCodeRanges";

    struct ZipCodeRange {
        int b = 0;   // first zip code, included
        int e = 0;   // last zip code, included
    };
    struct ZipCodeRanges {
        std::vector<ZipCodeRange> AllRanges;
    };

    static const std::vector<std::string>& EuropeanCountries();
    static bool IsEuropeanUser();
    static bool IsAmericanUser();
    static bool IsEuropeanCountry(const std::string& countryCode);   // "" (unknown) counts as European
    static bool IsZipCodeFromCalifornia(const std::string& code);

    // The ranges read from the resource (none when it is missing or unreadable).
    static const std::optional<ZipCodeRanges>& ZipcodeRanges();
    static std::optional<ZipCodeRanges> ParseRanges(const std::string& json);
    static void ResetForTests();   // the next use loads the resource again
};

} // namespace korvet

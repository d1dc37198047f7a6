/*
 * Checks how consent rules are chosen from a country code, a ZIP code text and the process
 * environment. The country test sets a code through Native, the locale test sets environment
 * variables, and both then compare the European and American answers. The ZIP tests use the
 * shipped ranges first and an empty resource directory later. The country setting and the state of
 * ConsentUtilities outlive a single test, so the fixture resets them, while the locale test saves
 * and restores the environment itself.
 */
#include "korvet/privacy/ConsentUtilities.h"

#include "engine/core/Resources.h"
#include "korvet/native/Native.h"
#include "tests/korvet/support/LibraryTest.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

using korvet::ConsentUtilities;
using korvet::Native;

namespace {

class ConsentUtilitiesTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ConsentUtilities::ResetForTests();
    }
    void TearDown() override
    {
        // nullopt takes the setting away. That differs from the empty string in the table below,
        // which is a setting whose country cannot be told.
        Native::SetCountryCodeSetting(std::nullopt);
        ConsentUtilities::ResetForTests();
        LibraryTest::TearDown();
    }
};

} // namespace

TEST_F(ConsentUtilitiesTest, CountriesAndTheirLaws)
{
    struct Case {
        const char* country;
        bool european;
        bool american;
    };
    const Case cases[] = {
        {"GB", true, false}, {"CH", true, false}, {"NO", true, false}, {"IS", true, false}, {"LI", true, false},
        {"DE", true, false}, {"ES", true, false}, {"SE", true, false}, {"US", false, true}, {"PR", false, false},
        {"JP", false, false},
        {"", true, false},   // a country that cannot be told gets the stricter rules
    };
    // The setting changes from row to row without a reset, so the answers must follow the current
    // country: SE gives European, and the next row, US, must already give American.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        Native::SetCountryCodeSetting(std::string(c.country));
        EXPECT_EQ(ConsentUtilities::IsEuropeanUser(), c.european);
        EXPECT_EQ(ConsentUtilities::IsAmericanUser(), c.american);
    }
    // The table is only a sample, so the size guards the whole list: adding or removing a country
    // means changing this number too.
    EXPECT_EQ(ConsentUtilities::EuropeanCountries().size(), 32u);
    EXPECT_FALSE(ConsentUtilities::IsEuropeanCountry("us"));
}

TEST_F(ConsentUtilitiesTest, CaliforniaZipCodesFromTheShippedRanges)
{
    // 90001 and 96162 are accepted while their neighbours 90000 and 96163 are not, which pins both
    // outer bounds. The text is compared as a number: blanks around it, a plus sign and a leading
    // zero do no harm, so "096162" counts as 96162. Eleven digits give false.
    const std::pair<const char*, bool> cases[] = {
        {"90001", true}, {"96162", true}, {" 94105 ", true}, {"+94105", true}, {"096162", true},
        {"10001", false}, {"90000", false}, {"96163", false}, {"9A001", false}, {"", false}, {"99999999999", false},
    };
    for (const auto& [zip, californian] : cases) {
        SCOPED_TRACE(zip);
        EXPECT_EQ(ConsentUtilities::IsZipCodeFromCalifornia(zip), californian);
    }
    korvet::testing::LogLines log;
    EXPECT_FALSE(ConsentUtilities::IsZipCodeFromCalifornia("12ab"));
    EXPECT_TRUE(log.Contains("Can't parse zip code: 12ab"));
}

TEST_F(ConsentUtilitiesTest, RangesIncludeTheirBoundsAndAMissingResourceAnswersFalse)
{
    // Of three entries two are kept: the one with neither "b" nor "e" is dropped, and 150-160
    // stays an entry of its own although it lies inside 100-200. A top-level array gives no ranges
    // object at all.
    const auto ranges = ConsentUtilities::ParseRanges(R"({"AllRanges":[{"b":100,"e":200},{"b":150,"e":160},{"x":1}]})");
    ASSERT_TRUE(ranges.has_value());
    EXPECT_EQ(ranges->AllRanges.size(), 2u);
    EXPECT_FALSE(ConsentUtilities::ParseRanges("[1]").has_value());

    korvet::testing::TempDir empty;
    engine::Resources::SetRoots({empty.Path()});
    // The reset follows the change of roots so that ranges read earlier cannot answer. 90001 is
    // true with the shipped ranges, so false here comes from the missing resource.
    ConsentUtilities::ResetForTests();
    korvet::testing::LogLines log;
    EXPECT_FALSE(ConsentUtilities::IsZipCodeFromCalifornia("90001"));
    EXPECT_TRUE(log.Contains("Zipcode Ranges is null or empty"));
}

TEST_F(ConsentUtilitiesTest, LocaleCategoriesAndTheTimeZoneDecideTheLaw)
{
    // Any European sign gives the European rules: an English interface in Germany is European.
    struct Case {
        const char* lcAll;
        const char* lcAddress;
        const char* lcTime;
        const char* lcMonetary;
        const char* lang;
        const char* tz;
        const char* country;
        bool european;
        bool american;
    };
    // The country and the European answer are separate results. In the sixth row LC_ALL gives JP,
    // yet the German LANG still makes the user European. In the second row the country is US, but
    // the Berlin zone turns European on and American off. Atlantic/Azores shows that a European
    // zone need not start with "Europe/", and ":Asia/Tokyo" that a leading colon is accepted.
    const Case cases[] = {
        {"", "", "", "", "en_US.UTF-8", "America/New_York", "US", false, true},
        {"", "", "", "", "en_US.UTF-8", "Europe/Berlin", "US", true, false},
        {"", "de_DE.UTF-8", "", "", "en_US.UTF-8", "America/Chicago", "DE", true, false},
        {"", "", "fr_FR.UTF-8", "", "en_GB.UTF-8", "UTC", "FR", true, false},
        {"", "", "", "ja_JP.UTF-8", "en_US.UTF-8", "Asia/Tokyo", "JP", false, false},
        {"ja_JP.UTF-8", "", "", "", "de_DE.UTF-8", "Asia/Tokyo", "JP", true, false},
        {"", "", "", "", "ja_JP.UTF-8", ":Asia/Tokyo", "JP", false, false},
        {"", "", "", "", "pt_BR.UTF-8", "Atlantic/Azores", "BR", true, false},
        {"", "", "", "", "C.UTF-8", "UTC", "", true, false},          // nothing known: the stricter rules
        {"", "", "", "", "C.UTF-8", "Asia/Tokyo", "", false, false},  // a zone outside Europe only
    };
    // The first six names must stay in the order of the values array below, because the loop pairs
    // them by index. KV_COUNTRY stands last, outside that loop: it is saved, cleared once and
    // restored.
    const char* names[] = {"LC_ALL", "LC_ADDRESS", "LC_TIME", "LC_MONETARY", "LANG", "TZ", "KV_COUNTRY"};
    // The optional keeps "not set" apart from "set to empty", and the text is copied because later
    // setenv calls may invalidate what getenv returned.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("KV_COUNTRY");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.tz);
        const char* values[] = {c.lcAll, c.lcAddress, c.lcTime, c.lcMonetary, c.lang, c.tz};
        for (int i = 0; i < 6; ++i) {
            // An empty table entry removes the variable, so nothing from the machine running the
            // test shows through.
            if (*values[i]) ::setenv(names[i], values[i], 1);
            else ::unsetenv(names[i]);
        }
        EXPECT_EQ(Native::CountryCode(), c.country);
        EXPECT_EQ(ConsentUtilities::IsEuropeanUser(), c.european);
        EXPECT_EQ(ConsentUtilities::IsAmericanUser(), c.american);
    }
    // The loop above uses only EXPECT checks, so a failing row does not return early and skip this
    // restoring.
    for (const auto& [name, value] : saved) {
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
}

#include "korvet/privacy/ConsentUtilities.h"

#include "engine/core/Resources.h"
#include "korvet/native/Native.h"
#include "tests/korvet/support/LibraryTest.h"

#include <fstream>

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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        Native::SetCountryCodeSetting(std::string(c.country));
        EXPECT_EQ(ConsentUtilities::IsEuropeanUser(), c.european);
        EXPECT_EQ(ConsentUtilities::IsAmericanUser(), c.american);
    }
    EXPECT_EQ(ConsentUtilities::EuropeanCountries().size(), 32u);
    EXPECT_FALSE(ConsentUtilities::IsEuropeanCountry("us"));
}

TEST_F(ConsentUtilitiesTest, CaliforniaZipCodesFromTheShippedRanges)
{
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
    const auto ranges = ConsentUtilities::ParseRanges(R"({"AllRanges":[{"b":100,"e":200},{"b":150,"e":160},{"x":1}]})");
    ASSERT_TRUE(ranges.has_value());
    EXPECT_EQ(ranges->AllRanges.size(), 2u);
    EXPECT_FALSE(ConsentUtilities::ParseRanges("[1]").has_value());

    korvet::testing::TempDir empty;
    engine::Resources::SetRoots({empty.Path()});
    ConsentUtilities::ResetForTests();
    korvet::testing::LogLines log;
    EXPECT_FALSE(ConsentUtilities::IsZipCodeFromCalifornia("90001"));
    EXPECT_TRUE(log.Contains("Zipcode Ranges is null or empty"));
}

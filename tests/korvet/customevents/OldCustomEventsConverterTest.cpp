/*
 * These tests turn the files and preferences of the earlier engine into a record of the current
 * format. Counters and sent rules come from two JSON files in the persistent data folder and the
 * dates from the preference store, so each test writes those sources first and then calls the
 * converter. A stored version number takes precedence over old data and ends the conversion before
 * it begins.
 */
#include "korvet/customevents/OldCustomEventsConverter.h"

#include "engine/core/Application.h"
#include "engine/core/PreferenceStore.h"
#include "korvet/customevents/CustomEventLib.h"
#include "tests/korvet/support/LibraryTest.h"

#include <fstream>

namespace old = korvet::OldKVCustomEvents;
using korvet::CustomEventTrigger;

namespace {

class EarlierEngine : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The converter builds its file paths from this folder, so it must be set before a test
        // asks for a path or writes to one.
        engine::Application::SetPersistentDataPath(dir.Path());
    }
    void TearDown() override
    {
        engine::Application::SetPersistentDataPath({});
        LibraryTest::TearDown();
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the converter reads it.
    void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    static void Prefs(const char* key, const std::string& value) { engine::PreferenceStore::Instance().SetString(key, value); }

    korvet::testing::TempDir dir;
};

// "keys" and "values" run in parallel: the flag at each place tells whether the rule at that place
// was sent. The first two share a name with the flags false and true, and the nameless one is
// marked as sent.
const char* kConditions = R"({"keys": [
    {"name": "played_five", "limit": {"metric": 2, "minValue": 1}, "conditions": {"values": [{"values": [{"metric": 3, "minValue": 5}]}]}},
    {"name": "played_five", "conditions": {"values": []}},
    {"name": "a_name_that_is_far_longer_than_forty_characters_in_all", "conditions": {"values": []}},
    {"name": "", "conditions": {"values": []}},
    {"name": "never_sent", "conditions": {"values": []}}
  ], "values": [false, true, true, true, false]})";

} // namespace

TEST_F(EarlierEngine, ItsCountersSentRulesAndDatesBecomeACurrentRecord)
{
    // Each key is the number of an earlier counter, and its value stands at the same place in the
    // second list, so key 0 with 4 becomes EndGame 4.
    Write(old::Converter::PathSerializationEvents(), R"({"keys": [0, 1, 2, 3, 4], "values": [4, 2, 9, 3, 1200]})");
    Write(old::Converter::PathSerializationConditions(), kConditions);
    // The two dates are written in different formats on purpose, and both have to be understood.
    Prefs(old::KVCustomPrefsPaths::PrefsTimeDayInstallationCustomEvents, "9/17/2019 3:52:39 PM");
    Prefs(old::KVCustomPrefsPaths::PrefsDailySessionTimeStamp, "2019-09-18 08:00:00");
    ASSERT_TRUE(old::Converter::HasObsoleteData());
    EXPECT_EQ(old::Converter::GetVersion(), 0);
    EXPECT_TRUE(old::Converter::HasToBeConverted());

    const auto record = old::Converter::ConvertToTheLatestVersion();
    ASSERT_TRUE(record.has_value());
    // Of the three names marked as sent, the empty one is left out. "played_five" is in because
    // one of its two entries was sent.
    EXPECT_EQ(record->TriggeredConditions,
              (std::vector<std::string>{"played_five", korvet::CustomEventLib::ValidateConditionName(
                                                           "a_name_that_is_far_longer_than_forty_characters_in_all")}));
    EXPECT_EQ(record->TriggeredConditions[1].size(), 39u);
    EXPECT_EQ(record->Get(CustomEventTrigger::EndGame), 4);
    EXPECT_EQ(record->Get(CustomEventTrigger::Interstitial), 2);
    EXPECT_EQ(record->Get(CustomEventTrigger::StartSession), 9);
    EXPECT_EQ(record->Get(CustomEventTrigger::DailySession), 3);
    EXPECT_EQ(record->Get(CustomEventTrigger::SecondsPlayed), 1200);
    korvet::DateTime local = korvet::DateTime::Utc(2019, 9, 17, 15, 52, 39);
    // The old date holds local time. Changing only the kind keeps the clock reading, and
    // ToUniversalTime() then applies the machine's offset, so the check holds in any time zone.
    local.Kind = korvet::DateTimeKind::Local;
    EXPECT_EQ(record->InstalationDate.Ticks, local.ToUniversalTime().Ticks);

    const auto rules = old::Converter::ConvertConditions();
    ASSERT_EQ(rules.size(), 4u);   // the two "played_five" are one rule, their flags or-ed
    EXPECT_EQ(rules[0].first.Name, "played_five");
    EXPECT_TRUE(rules[0].second);
    // The limit and the conditions come from the first "played_five", as the second has none.
    ASSERT_TRUE(rules[0].first.Limit.has_value());
    EXPECT_EQ(rules[0].first.Limit->Metric, 2);
    EXPECT_EQ(rules[0].first.Conditions->at(0).Rules.at(0)->MinValue, 5);

    old::Converter::ClearObsoletData();
    EXPECT_FALSE(old::Converter::HasObsoleteData());
    EXPECT_FALSE(std::filesystem::exists(old::Converter::PathSerializationEvents()));
}

TEST_F(EarlierEngine, UnreadableFilesCountAsAbsentAndABadDateGivesNoRecord)
{
    Prefs(old::KVCustomPrefsPaths::PrefsTimeDayInstallationCustomEvents, "9/17/2019 3:52:39 PM");
    // Two keys but one value: the file is rejected as a whole, and even the complete first pair is
    // not taken.
    Write(old::Converter::PathSerializationEvents(), R"({"keys": [0, 1], "values": [4]})");
    Write(old::Converter::PathSerializationConditions(), "not json");
    const auto record = old::Converter::ConvertToTheLatestVersion();
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->Events.empty());
    EXPECT_TRUE(record->TriggeredConditions.empty());

    // An absent day stamp was accepted above, but one that is present and unreadable prevents the
    // conversion.
    Prefs(old::KVCustomPrefsPaths::PrefsDailySessionTimeStamp, "someday");
    EXPECT_FALSE(old::Converter::ConvertToTheLatestVersion().has_value());
}

TEST_F(EarlierEngine, ACurrentRecordOrNoDataMeansNothingToConvert)
{
    EXPECT_EQ(old::Converter::GetVersion(), std::nullopt);
    EXPECT_FALSE(old::Converter::HasToBeConverted());
    // Old data is present here as well, so it is the stored version alone that rules out a
    // conversion.
    Prefs(old::KVCustomPrefsPaths::PrefsTimeDayInstallationCustomEvents, "9/17/2019 3:52:39 PM");
    engine::PreferenceStore::Instance().SetInt(korvet::CustomEventLib::VersionPrefs, 1);
    EXPECT_EQ(old::Converter::GetVersion(), 1);
    EXPECT_FALSE(old::Converter::HasToBeConverted());
    EXPECT_FALSE(old::Converter::ConvertToTheLatestVersion().has_value());
}

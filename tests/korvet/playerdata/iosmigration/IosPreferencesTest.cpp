/*
 * Checks how preferences left by an older iOS app are read and handed to an import.
 * RecordingMigration stores what its hooks receive, first with no platform reader and then with a
 * MockiOSPrefsSystem injected. The last test covers the two date formats on their own.
 */
#include "korvet/playerdata/iosmigration/IosPreferences.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

// An import that records what its hooks received.
class RecordingMigration : public BaseiOSMigration {
public:
    bool HasData() override { return HasKey("KVApStNOK"); }
    void Migrate(bool) override {}
    std::vector<std::pair<std::string, std::optional<int>>> ints;
    std::vector<std::pair<std::string, std::optional<std::string>>> strings;

protected:
    // The values stay optional in the record, so a test can tell an absent key from one that holds
    // 0.
    void OnMigrateIntKey(const std::string& key, std::optional<int> value) override { ints.emplace_back(key, value); }
    void OnMigrateStringKey(const std::string& key, std::optional<std::string> value) override { strings.emplace_back(key, value); }
};

TEST(IosPreferences, WithoutAReaderEverythingIsAbsentAndNothingIsRemoved)
{
    EXPECT_EQ(FactoryPrefsIosSystem::CreatePrefsSystemForThisPlatform(), nullptr);
    RecordingMigration migration;
    EXPECT_FALSE(migration.HasKey("KVApStNOK"));
    EXPECT_FALSE(migration.HasData());
    EXPECT_EQ(migration.GetIntKey("KVApStNOK"), std::nullopt);
    EXPECT_EQ(migration.GetDoubleKey("KVApStIDk"), std::nullopt);
    EXPECT_EQ(migration.GetStringKey("KVApStLDOk"), std::string()) << "an empty text, not absent";
    // The hook runs even when the key is absent and then receives nullopt, so an import has to
    // handle that case.
    migration.MigrateIntKey("KVApStNOK", true);
    ASSERT_EQ(migration.ints.size(), 1u);
    EXPECT_EQ(migration.ints[0].second, std::nullopt);
}

TEST(IosPreferences, TheTestDoubleAnswersTheSampleSet)
{
    RecordingMigration migration;
    auto reader = std::make_unique<MockiOSPrefsSystem>();
    // Taken before the move, since the pointer is empty afterwards; the mock itself then lives on
    // inside the migration.
    MockiOSPrefsSystem& mock = *reader;
    migration.InjectPreferencesSystem(std::move(reader));
    EXPECT_TRUE(migration.HasKey("KVCEsDE")) << "present although no map holds it";
    EXPECT_TRUE(migration.HasData());
    EXPECT_EQ(migration.GetIntKey("KVApStNOK"), 1);
    EXPECT_EQ(migration.GetDoubleKey("KVApStIDk"), 1568735559.0);
    EXPECT_EQ(migration.GetStringKey("missing"), std::nullopt);
    EXPECT_EQ(mock.GetDispatchedCustomEvents().size(), 35u);
    EXPECT_EQ(mock.GetDispatchedCustomEvents().front(), "evt_LD3_OpenAppD5");
    EXPECT_EQ(mock.GetDispatchedCustomEvents().back(), "evt_MP45_LimitD2");

    // The second argument asks for the key to be removed after reading: the key migrated with true
    // is gone, the one with false is still there.
    migration.MigrateStringKey("KVApStLDOk", true);
    ASSERT_EQ(migration.strings.size(), 1u);
    EXPECT_EQ(migration.strings[0].second, "20190918");
    EXPECT_FALSE(migration.HasKey("KVApStLDOk"));
    migration.MigrateIntKey("KVApStNdpK", false);
    EXPECT_TRUE(migration.HasKey("KVApStNdpK"));
}

TEST(IosPreferences, TheOlderAppsDateFormatsParseExactly)
{
    EXPECT_EQ(IosMigrationUtility::ParseFrom1970(0).Ticks, DateTime::UnixEpochTicks);
    const DateTime install = IosMigrationUtility::ParseFrom1970(1568735559);
    // Ticks and Kind are checked apart because the parsed time has the right instant, 1568735559
    // seconds after 1970, but is not marked as UTC.
    EXPECT_EQ(install.Ticks, DateTime::Utc(2019, 9, 17, 15, 52, 39).Ticks);
    EXPECT_EQ(install.Kind, DateTimeKind::Unspecified);
    EXPECT_EQ(IosMigrationUtility::ParseFromYyyyMmDd("20190918").Ticks, DateTime::Utc(2019, 9, 18).Ticks);
    EXPECT_EQ(IosMigrationUtility::ParseFromYyyyMmDd("20200229").Ticks, DateTime::Utc(2020, 2, 29).Ticks);
    // These cover separators, seven and nine digits, a letter, an empty text and dates that do not
    // exist; 29 February fails in 2019 but passed above for 2020.
    for (const char* bad : {"2019-09-18", "2019918", "201909181", "20190230", "20191301", "2019091a", "", "20190229"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(IosMigrationUtility::ParseFromYyyyMmDd(bad), std::invalid_argument);
    }
}

} // namespace
} // namespace korvet

/*
 * These tests import the counters of an older iOS application into a mock engine and check that
 * they are added only once. Import() builds a conversion over sample preferences, Migrate() moves
 * the values into the engine, and a stored mark keeps later runs from adding them again. The
 * engine outlives each conversion within a test, so double counting shows up in its totals.
 */
#include "korvet/customevents/CustomEventsiOSConversion.h"

#include "korvet/core/data/DataCache.h"
#include "tests/korvet/support/LibraryTest.h"

using korvet::CustomEventsiOSConversion;
using korvet::CustomEventTrigger;
using korvet::MockiOSPrefsSystem;

namespace {

class IosCounterImport : public korvet::testing::LibraryTest {
protected:
    void TearDown() override
    {
        // The conversion was given a pointer to the fixture's engine and must be dropped before
        // that engine goes away.
        CustomEventsiOSConversion::SetInstance(nullptr);
        LibraryTest::TearDown();
    }
    // An import over the sample data changed by `edit`.
    CustomEventsiOSConversion& Import(const std::function<void(MockiOSPrefsSystem::Data&)>& edit = {})
    {
        CustomEventsiOSConversion::SetInstance(nullptr);
        CustomEventsiOSConversion::Initialize(&engine);
        auto reader = std::make_unique<MockiOSPrefsSystem>();
        MockiOSPrefsSystem::Data data = korvet::IosMigrationUtility::GetData();
        // Calling an empty std::function would throw, so with no edit the sample data goes in as
        // it is.
        if (edit) edit(data);
        reader->InjectData(data);
        CustomEventsiOSConversion& import = *CustomEventsiOSConversion::Instance();
        import.InjectPreferencesSystem(std::move(reader));
        return import;
    }
    korvet::MockNativeCustomEvents engine;
};

} // namespace

TEST_F(IosCounterImport, CountersDatesAndSentNamesArriveOnce)
{
    CustomEventsiOSConversion& import = Import([](MockiOSPrefsSystem::Data& d) {
        // The 7 arrives as daily sessions. The 90 is in minutes while the engine counts seconds,
        // so it is stored as 90 * 60 = 5400 and read back as 90 minutes.
        d.Integers["KVApStNdpK"] = 7;
        d.Integers["KVApStmpk"] = 90;
    });
    ASSERT_TRUE(import.HasData());
    import.Migrate(false);
    EXPECT_EQ(engine.TotalDailySessions(), 7);
    EXPECT_EQ(engine.GetData().Get(CustomEventTrigger::SecondsPlayed), 5400);
    EXPECT_EQ(engine.TotalMinutesPlayed(), 90);
    EXPECT_EQ(engine.NumSessionsPlayedSinceInstallation(), 1);
    EXPECT_EQ(engine.GetData().TriggeredConditions.size(), 35u);
    EXPECT_EQ(engine.GetData().InstalationDate.ToString(), "2019-09-17 15:52:39");
    EXPECT_EQ(engine.GetData().DailySessionTimeStamp.ToString(), "2019-09-18 00:00:00");
    EXPECT_TRUE(import.MigrationData().HasMigrated);

    import.Migrate(false);
    // The second call finds the mark and changes neither the counters nor the list of names.
    EXPECT_EQ(engine.TotalDailySessions(), 7);
    EXPECT_EQ(engine.GetData().TriggeredConditions.size(), 35u);

    // The stored mark holds for the next run's import too.
    Import().Migrate(false);
    EXPECT_EQ(engine.TotalMinutesPlayed(), 90);
    // Import() above has replaced the conversion, so the current one is fetched through Instance()
    // and not through the older reference.
    CustomEventsiOSConversion::Instance()->Migrate(true);
    EXPECT_EQ(engine.NumSessionsPlayedSinceInstallation(), 2);   // forced: counted again on purpose
}

TEST_F(IosCounterImport, ABadDayDateIsLeftOutAndTheCountersStillCountOnce)
{
    const korvet::DateTime stampBefore = engine.GetData().DailySessionTimeStamp;
    // A date with no time of day does not parse here. It is logged and skipped, while the other
    // values still arrive.
    CustomEventsiOSConversion& import = Import([](MockiOSPrefsSystem::Data& d) { d.Strings["KVApStLDOk"] = "2019-09-18"; });
    korvet::testing::LogLines log;
    import.Migrate(false);
    EXPECT_TRUE(log.Contains("2019-09-18"));
    EXPECT_EQ(engine.NumSessionsPlayedSinceInstallation(), 1);
    EXPECT_EQ(engine.GetData().DailySessionTimeStamp.Ticks, stampBefore.Ticks);
    EXPECT_TRUE(import.MigrationData().HasMigrated);
    // The bad date must not leave the import open for another try, or the sessions would be
    // counted twice.
    Import([](MockiOSPrefsSystem::Data& d) { d.Strings["KVApStLDOk"] = "2019-09-18"; }).Migrate(false);
    EXPECT_EQ(engine.NumSessionsPlayedSinceInstallation(), 1);
}

TEST_F(IosCounterImport, ZeroDaysOrNegativeCountsAddNothing)
{
    Import([](MockiOSPrefsSystem::Data& d) {
        // A stored 0 still leaves one daily session, and -4 is not subtracted, so the count of
        // finished games stays at 0.
        d.Integers["KVApStNdpK"] = 0;
        d.Integers["KVApStNGFK"] = -4;
    }).Migrate(false);
    EXPECT_EQ(engine.TotalDailySessions(), 1);
    EXPECT_EQ(engine.TotalEndGame(), 0);
    EXPECT_EQ(engine.TotalStartGame(), 1);
}

TEST_F(IosCounterImport, WithoutTheOlderAppsDataNothingHappensAndTheStateSaysSo)
{
    CustomEventsiOSConversion::Initialize(&engine);   // no reader on this platform
    CustomEventsiOSConversion& import = *CustomEventsiOSConversion::Instance();
    EXPECT_FALSE(import.HasData());
    import.Migrate(false);
    // With no data found the mark stays unset, so an import remains possible once there is data to
    // read.
    EXPECT_FALSE(import.MigrationData().HasMigrated);
    EXPECT_EQ(engine.NumSessionsPlayedSinceInstallation(), 0);
    const std::string state = import.GetStateString();
    EXPECT_NE(state.find("Has Data: False"), std::string::npos) << state;
    EXPECT_NE(state.find("Has data NUM_OPENS_KEY -> StartSession: False"), std::string::npos) << state;
}

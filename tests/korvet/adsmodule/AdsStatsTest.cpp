/*
 * Checks the advert counters behind the show ratios: how they follow events, how they come back
 * from a stored record or an older JSON file, and how the run's total enters the revenue event.
 * Emit calls on the EventManager reach a subscribed AdsStats, which stores its counts through
 * DataCache, where Stored reads them back. The hub therefore has to exist and be Ready first, and
 * a frame has to pass after construction before events are emitted. Older files are looked for in
 * a temporary folder that SetUp makes and TearDown removes.
 */
#include "korvet/adsmodule/AdsStats.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "korvet/ads/AdsReporting.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/EventManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/platform/AnalyticsCollection.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace korvet;

// Adds no behaviour; AdsStats is constructed with a component, and this is the plainest one to
// give it.
struct Host : engine::Component {};

class AdsStatsTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("kv-adsstats-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        engine::Application::SetPersistentDataPath(folder);
        EventManager::CreateInstance();
        EventManager::Instance()->SetStatusFromOutside(ModuleStatus::Ready);
        hostObject = &engine::GameObject::Create("host");
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        // Removed last, after the base fixture has taken down whatever might still use the folder.
        std::filesystem::remove_all(folder);
    }
    // Returns statistics that already listen to the hub. Construct AdsStats directly, as the
    // loading test does, when only the restored counts matter.
    std::unique_ptr<AdsStats> Make()
    {
        auto stats = std::make_unique<AdsStats>(NewHost());
        pump->Run(1, 0.1);   // the hub is ready: subscribed
        return stats;
    }
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
    // Answers -1 when there is no record or the record lacks the type, so a stored zero can be
    // told from a count that was never written.
    static int Stored(const char* key, const char* type)
    {
        const auto record = DataCache::LoadData<AdTypeCounts>(key);
        KVAdType t{};
        TryParseKVAdType(type, t);
        return record && record->counts.count(t) ? record->counts.at(t) : -1;
    }

    std::filesystem::path folder;
    engine::GameObject* hostObject = nullptr;
    Host& NewHost() { return hostObject->AddComponent<Host>(); }
};

TEST_F(AdsStatsTest, RatiosCountDesiredAndShownAdverts)
{
    auto stats = Make();
    // Nothing has been asked for yet, and the ratio is 0 rather than the result of a division by
    // zero.
    EXPECT_EQ(stats->GetSuccessShowRatioOfAllAds(), 0.0f);
    EventManager& hub = *EventManager::Instance();
    hub.EmitDesiredImpressionInterstitial();
    hub.EmitDesiredImpressionInterstitial();
    hub.EmitImpressionInterstitial();
    hub.EmitImpressionFastRewardedVideo();   // not counted as shown
    EXPECT_FLOAT_EQ(stats->GetSuccessShowRatioOfAdType(KVAdType::Interstitial), 0.5f);
    hub.EmitDesiredImpressionRewardedVideo();
    // One advert shown for three desired, two interstitials and one rewarded, gives 1/3; before
    // the rewarded request the interstitials alone gave 1/2.
    EXPECT_FLOAT_EQ(stats->GetSuccessShowRatioOfAllAds(), 1.0f / 3.0f);
    EXPECT_EQ(Stored(AdsStats::desiredImpressionsPrefs, "Interstitial"), 2);
    // Zero and not -1: the type is present in the record although no impression of it was counted,
    // the fast rewarded one included.
    EXPECT_EQ(Stored(AdsStats::impressionsPrefs, "RewardedVideo"), 0);
}

TEST_F(AdsStatsTest, OlderFilesAreStoredBeforeTheyGoAndBadInputIsKeptAside)
{
    // Each case is judged by what the constructor alone restores, so no frame is run. A readable
    // older file beats the stored record, while an unreadable one is set aside and leaves the
    // count at zero.
    struct Case {
        const char* name;
        std::string desiredFile;   // "" for none
        std::string storedDesired; // a stored record's JSON, "" for none
        int interstitialDesired;
        bool keptAside;            // the file renamed to .bak
    } cases[] = {
        {"current record", "", R"({"Interstitial":3,"MediumRect":0,"RewardedVideo":1})", 3, false},
        {"older file", R"({"keys":[0,1],"values":[4,2]})", "", 4, false},
        {"older file wins over a record", R"({"keys":[0],"values":[5]})", R"({"Interstitial":3})", 5, false},
        {"empty older file", " ", R"({"Interstitial":3})", 3, false},
        {"unequal lists", R"({"keys":[0,1],"values":[4]})", "", 0, true},
        {"unknown older type", R"({"keys":[9],"values":[4]})", "", 0, true},
        {"malformed record", "", R"({"Interstitial":"many"})", 0, false},
        {"nothing", "", "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCache::RemoveData(AdsStats::desiredImpressionsPrefs);
        // The set-aside copy is cleared as well, or the malformed case would leave one behind for
        // the cases after it to find.
        DataCache::RemoveData(std::string(AdsStats::desiredImpressionsPrefs) + ".bak");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Encoded the way the cache keeps its records, so the malformed case fails on its JSON
        // content and not on the decoding.
        if (!c.storedDesired.empty()) DataCache::SaveString(AdsStats::desiredImpressionsPrefs, DataCache::EncodeBase64(c.storedDesired), true);
        if (!c.desiredFile.empty()) Write(AdsStats::desiredImpressionsPath(), c.desiredFile);
        AdsStats stats(NewHost());
        EXPECT_EQ(stats.GetTotalDesiredImpressionsOfAdType(KVAdType::Interstitial), c.interstitialDesired);
        // Holds for each source, even one that names fewer types or none: the missing ones are
        // filled in.
        EXPECT_EQ(stats.DesiredImpressions().size(), 3u);   // Interstitial, MediumRect, RewardedVideo
        EXPECT_FALSE(std::filesystem::exists(AdsStats::desiredImpressionsPath()));
        std::filesystem::path aside = AdsStats::desiredImpressionsPath();
        aside += ".bak";
        EXPECT_EQ(std::filesystem::exists(aside), c.keptAside);
        // A bad record is set aside under a second cache key, whereas a bad file is renamed on
        // disk, so the two are checked separately.
        EXPECT_EQ(DataCache::HasData(std::string(AdsStats::desiredImpressionsPrefs) + ".bak"), std::string(c.name) == "malformed record");
        // Leaves the two files with usable counts, 4 and 5. A blank file has nothing to carry
        // over, and a rejected one must not be stored.
        if (!c.desiredFile.empty() && !c.keptAside && c.desiredFile != " ") {
            EXPECT_EQ(Stored(AdsStats::desiredImpressionsPrefs, "Interstitial"), c.interstitialDesired);   // stored at once
        }
    }
}

TEST_F(AdsStatsTest, UnequalListsNameBothLengths)
{
    DictionaryOfKVAdTypeInt dic;
    dic.keys = {KVAdType::Interstitial, KVAdType::Banner};
    dic.values = {1};
    try {
        dic.OnAfterDeserialize();
        // Reached only when nothing was thrown, which would mean that two keys and one value had
        // been accepted as a pair.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "There are 2 keys and 1 values after deserialization. Make sure that both key and value types are serializable.");
    }
}

TEST_F(AdsStatsTest, TheRevenueEventCountsEveryImpressionOfTheRun)
{
    // No AdsStats is made here: the totals live in the hub itself.
    EventManager& hub = *EventManager::Instance();
    for (int i = 0; i < 3; ++i) hub.EmitImpressionBanner();
    hub.EmitImpressionInterstitial();
    // Cleared after the emits, so that the list read below holds nothing but the revenue event.
    sdk::Analytics::ResetForTests();
    sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);
    AdsReporting::SendLtvEvents({1200, "USD", "banner", "unit", std::string("adapter"), hub.ImpressionBanner});
    const auto events = sdk::Analytics::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "ad_revenue");
    // Three banners and one interstitial make 4, while count_type carries the 3 banners handed in
    // as the last field.
    EXPECT_EQ(events[0].parameters.at("count"), 4);
    EXPECT_EQ(events[0].parameters.at("count_type"), 3);
    EXPECT_EQ(events[0].parameters.at("type"), "banner");
}

} // namespace

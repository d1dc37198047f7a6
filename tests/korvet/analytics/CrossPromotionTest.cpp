/*
 * Checks how cross-promotion calls and install conversion data become attribution SDK calls and
 * provider events. Each test sets up the pipeline, platform or callback object it needs, makes the
 * call, and then compares two records: the SDK's own call list and the recorder's lines. The two
 * are independent, since a call can reach one and not the other. Opening a store link also passes
 * through the callback thread and the frame loop, so that test has to wait before it looks.
 */
#include "engine/core/GameObject.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/core/startup/AppsFlyerTrackerCallbacks.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/Native.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/common/CallbackThread.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

namespace korvet::testing {
namespace {

// Starts the attribution SDK with a known application identifier on top of the base reset, and
// removes any test launcher afterwards.
class CrossPromotionAnalytics : public AnalyticsTest {
protected:
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        // This identifier becomes the front part of the media names expected below, as in
        // com.example.me-icon.
        Analytics::SetApplicationIdentifier("com.example.me");
        sdk::Attribution::InitSdk("key", "app", nullptr);
        // Needed for the calls to be recorded; once the SDK is stopped, as one test below does,
        // they no longer reach it.
        sdk::Attribution::StartSdk();
    }
    void TearDown() override
    {
        // The launcher installed by a test captures a local vector by reference, so it must not
        // outlive that test.
        UrlOpener::SetLauncherForTests(nullptr);
        AnalyticsTest::TearDown();
    }
    // Filters the SDK's list down to impressions and clicks, so other recorded calls do not
    // disturb the comparisons. rfind with position 0 matches only at the start of the text.
    static std::vector<std::string> AttributionCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& call : sdk::Attribution::Calls())
            if (call.rfind("impression:", 0) == 0 || call.rfind("click:", 0) == 0) calls.push_back(call);
        return calls;
    }
};

// On Android the application ID identifies the target, so an empty track ID does no harm and is
// merely left out of the event. On iOS the track ID takes that role in the SDK call, and an empty
// one drops both the call and the event.
TEST_F(CrossPromotionAnalytics, AnEmptyTrackIdPassesOnAndroidAndIsDroppedOnIos)
{
    RecordingProvider& provider = StartWithRecorder();
    Native::SetPlatform(Native::Platform::Android);
    Analytics::CrossPromotionResourceImpression("com.other", "", CrossPromoMediaTypes::Icon);
    EXPECT_EQ(AttributionCalls(), std::vector<std::string>{"impression:com.other:com.example.me-icon"});
    EXPECT_EQ(provider.lines, std::vector<std::string>{
                                  R"(event cross_promotion kv_cp_impression appID="com.other",media="com.example.me-icon",compaign="com.example.me-icon")"});

    Native::SetPlatform(Native::Platform::IPhone);
    Analytics::CrossPromotionResourceImpression("com.other", "", CrossPromoMediaTypes::Icon);
    // Still the single entry from Android; the iPhone call added nothing to either record.
    EXPECT_EQ(AttributionCalls().size(), 1u);
    EXPECT_EQ(provider.lines.size(), 1u);
    Analytics::CrossPromotionResourceImpression("com.other", "123", CrossPromoMediaTypes::Banner);
    EXPECT_EQ(AttributionCalls().back(), "impression:123:com.example.me-banner");
    EXPECT_EQ(provider.lines.back(),
              R"(event cross_promotion kv_cp_impression trackID="123",appID="com.other",media="com.example.me-banner",compaign="com.example.me-banner")");
}

// The last argument, false, keeps the click away from the attribution SDK, while the provider
// still gets its event. This medium is reported as Unknown for both the media and the campaign.
TEST_F(CrossPromotionAnalytics, TheMiniStoreMediumHasNoCampaignOfItsOwnAndAClickWithoutStoreOnlyReports)
{
    RecordingProvider& provider = StartWithRecorder();
    Native::SetPlatform(Native::Platform::Android);
    Analytics::CrossPromotionResourceClick("com.other", "", CrossPromoMediaTypes::MiniStorePainelIcons, false);
    EXPECT_TRUE(AttributionCalls().empty());
    EXPECT_EQ(provider.lines, std::vector<std::string>{
                                  R"(event cross_promotion kv_cp_click appID="com.other",media="Unknown",compaign="Unknown")"});
}

// Both store calls share the campaign com.example.me-store and carry the place they were opened
// from; only the click leads to an opened link.
TEST_F(CrossPromotionAnalytics, StoreReportsCarryTheStoreCampaignAndTheGeneratedLinkIsOpened)
{
    RecordingProvider& provider = StartWithRecorder();
    // The thread manager and the callback object are in place before the click, since its link
    // comes back asynchronously.
    ThreadManager::Create();
    engine::GameObject::Create("AppsFlyerTrackerCallbacks").AddComponent<AppsFlyerTrackerCallbacks>();
    std::vector<std::string> opened;
    // Stands in for the real launcher: it keeps the last argument, which is the address, and
    // returns true, so no browser is started.
    UrlOpener::SetLauncherForTests([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    Analytics::CrossPromotionStoreImpression("com.other", std::string("Settings"));
    Analytics::CrossPromotionStoreClick("com.other", std::string("Top HUD"));
    EXPECT_EQ(AttributionCalls(), (std::vector<std::string>{"impression:com.other:com.example.me-store",
                                                           "click:com.other:com.example.me-store"}));
    EXPECT_EQ(provider.lines, (std::vector<std::string>{
                                  R"(event cross_promotion kv_cp_store_app_impression appID="com.other",opened_from="Settings")",
                                  R"(event cross_promotion kv_cp_store_app_click appID="com.other",opened_from="Top HUD")"}));
    // The order matters: first the callback thread finishes its work, then frames run so the main
    // thread can act on it. Checking earlier could find the list still empty.
    ASSERT_TRUE(sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10)));
    RunFrames(2);
    ASSERT_EQ(opened.size(), 1u);
    // Only the scheme and the presence of the application ID are checked, not the full text of the
    // generated link.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find("com.other"), std::string::npos);
}

// No pipeline is started, which shows that the SDK call does not depend on a manager.
TEST_F(CrossPromotionAnalytics, WithoutAManagerTheAttributionSdkIsStillCalledAndWhileStoppedNothingReachesIt)
{
    Native::SetPlatform(Native::Platform::Android);
    Analytics::CrossPromotionResourceImpression("com.other", "", "custom");
    // A free-form media name is passed on as it is, without the application identifier in front.
    EXPECT_EQ(AttributionCalls(), std::vector<std::string>{"impression:com.other:custom"});
    sdk::Attribution::StopSdk(true);
    Analytics::CrossPromotionStoreClick("com.other", std::string("Settings"));
    // The count stays at one because the store click came after StopSdk.
    EXPECT_EQ(AttributionCalls().size(), 1u);
}

// Two calls give one line: the empty application ID is dropped, and the empty place is replaced by
// Unknown.
TEST_F(CrossPromotionAnalytics, TheMoreGamesButtonNeedsAnIdAndNamesAnUnknownPlace)
{
    RecordingProvider& provider = StartWithRecorder();
    Analytics::CrossPromotionMoreGamesButtonClicked("", "Top HUD");
    Analytics::CrossPromotionMoreGamesButtonClicked("com.other", "");
    EXPECT_EQ(provider.lines, std::vector<std::string>{
                                  R"(event cross_promotion kv_cp_more_games_button_click appID="com.other",opened_from="Unknown")"});
}

// One conversion payload and the lines it must produce; an empty list means that no event is sent.
struct ConversionCase {
    const char* what;
    const char* json;
    std::vector<std::string> expected;
};

// An event is sent only when is_first_launch is true. A non-organic install without a media source
// gives an event with no parameters, even if a campaign is present; with one, empty fields are
// left out and adset_id and af_siteid are reported as adset and site_id. The status is compared
// with regard to letter case, so "non-organic" also gives the bare event. An organic install
// reports Organic as its media source.
TEST_F(CrossPromotionAnalytics, TheFirstLaunchConversionGivesOneAttributionEvent)
{
    const ConversionCase cases[] = {
        {"non-organic without media source", R"({"af_status":"Non-organic","is_first_launch":true,"campaign":"c"})",
         {"event appsflyer kv_attribution"}},
        {"non-organic, partly filled",
         R"({"af_status":"Non-organic","is_first_launch":true,"media_source":"net","campaign":"c","adset_id":"","af_siteid":"","af_keywords":"k"})",
         {R"(event appsflyer kv_attribution media_source="net",campaign="c",keywords="k")"}},
        {"non-organic, all fields",
         R"({"af_status":"Non-organic","is_first_launch":true,"media_source":"net","campaign":"c","adset_id":"a","af_siteid":"s","af_keywords":"k"})",
         {R"(event appsflyer kv_attribution media_source="net",campaign="c",adset="a",site_id="s",keywords="k")"}},
        {"organic", R"({"af_status":"Organic","is_first_launch":true,"af_keywords":"k"})",
         {R"(event appsflyer kv_attribution media_source="Organic",keywords="k")"}},
        {"status in other letter case", R"({"af_status":"non-organic","is_first_launch":true,"media_source":"net"})",
         {"event appsflyer kv_attribution"}},
        {"not the first launch", R"({"af_status":"Organic","is_first_launch":false})", {}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's manager, which would otherwise keep its own recorder.
        Analytics::ResetForTests();
        RecordingProvider& provider = StartWithRecorder();
        LogLines log;
        Analytics::AppsFlyerCampaignEvent(c.json);
        EXPECT_EQ(provider.lines, c.expected);
        // Ties the log to the event: the first-launch message must appear exactly in the cases
        // that send something.
        EXPECT_EQ(log.Contains("First launch"), !c.expected.empty());
    }
}

// Text that is not JSON must not throw out of the call; it ends as one non-fatal crash report.
TEST_F(CrossPromotionAnalytics, MalformedConversionDataIsReportedOnceAndSendsNothing)
{
    RecordingProvider& provider = StartWithRecorder();
    Analytics::AppsFlyerCampaignEvent("not json");
    EXPECT_TRUE(provider.lines.empty());
    const auto reports = sdk::CrashReporting::NonFatals();
    ASSERT_EQ(reports.size(), 1u);
    // Compares only the start of the message, because the rest may vary with the parse error.
    EXPECT_EQ(reports[0].message.rfind("Appsflyer conversion data error ", 0), 0u);
}

// Feeds a payload with a recognisable advertising ID through the callback object and searches each
// captured log line for it.
TEST_F(CrossPromotionAnalytics, TheCallbacksLogTheConversionStatusButNeverItsPayload)
{
    auto& callbacks = engine::GameObject::Create("AppsFlyerTrackerCallbacks").AddComponent<AppsFlyerTrackerCallbacks>();
    LogLines log;
    callbacks.Receive("onConversionDataSuccess", R"({"af_status":"Organic","is_first_launch":true,"advertising_id":"secret-ad-id"})");
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("secret-ad-id"), std::string::npos) << line;
    // Proves that something was logged, since the loop above would also pass on an empty log.
    EXPECT_TRUE(log.Contains("Organic"));
}

} // namespace
} // namespace korvet::testing

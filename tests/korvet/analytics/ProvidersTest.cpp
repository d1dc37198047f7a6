/*
 * Runs the Firebase and Facebook providers against SDK doubles that record calls, and compares the
 * records with what consent, the configuration switches and the parameters should let through.
 * Consent is set before Initialize, because a provider acts on it there and, for Firebase, again
 * at each change. Firebase calls show up in the records at once, while Facebook events pass
 * through FacebookManager and need frames to run before they arrive. The recorded SDK calls are
 * shared static state, so a test clears them when only later calls matter.
 */
#include "korvet/analytics/FacebookProvider.h"
#include "korvet/analytics/FirebaseProvider.h"
#include "korvet/customevents/FacebookManager.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "sdk/platform/AnalyticsCollection.h"
#include "sdk/social/Social.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

namespace korvet::testing {
namespace {

using analytics::Parameter;

class AnalyticsProviders : public AnalyticsTest {
protected:
    // One string per recorded call, the call name followed by its fields as JSON, so a single
    // vector comparison checks names, values, count and order.
    static std::vector<std::string> SdkCalls()
    {
        std::vector<std::string> calls;
        for (const auto& record : sdk::Analytics::Records()) calls.push_back(record.call + " " + record.fields.dump());
        return calls;
    }
};

TEST_F(AnalyticsProviders, FirebaseCollectionAndUserIdFollowConsentAtStartAndAtEveryChange)
{
    SetConsent(false);
    analytics::FirebaseProvider provider;
    provider.Initialize("device-1", {});
    EXPECT_EQ(provider.Status(), ModuleStatus::Ready);
    EXPECT_FALSE(sdk::AnalyticsCollection::IsEnabled());
    EXPECT_TRUE(sdk::Analytics::Records().empty()) << "nothing, not even the device id, is collected without consent";

    ConsentManager::Instance()->GiveConsent();
    EXPECT_TRUE(sdk::AnalyticsCollection::IsEnabled());
    // The id passed to Initialize was held back and goes out only now. The comparison is exact, so
    // the user property has to come before the id and nothing else may be sent.
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{R"(setUserProperty {"name":"sign_up_method","value":"Google"})",
                                                    R"(setUserId {"id":"device-1"})"}));
    // Drops the two calls above, so the next comparison holds only what withdrawing consent
    // causes.
    sdk::Analytics::ResetForTests();
    ConsentManager::Instance()->RemoveConsent();
    EXPECT_FALSE(sdk::AnalyticsCollection::IsEnabled());
    // Withdrawal sends a null id, which clears the one set earlier; switching collection off alone
    // would not pass this check.
    EXPECT_EQ(SdkCalls(), std::vector<std::string>{R"(setUserId {"id":null})"});
    provider.SendEvent("game", "kv_after_withdrawal", {});
    EXPECT_TRUE(sdk::Analytics::Events().empty());
}

TEST_F(AnalyticsProviders, FirebaseStartsWithConsentAndAFailingSdkCallMakesItAnError)
{
    SetConsent(true);
    {
        analytics::FirebaseProvider provider;
        provider.Initialize("device-2", {});
        EXPECT_TRUE(sdk::AnalyticsCollection::IsEnabled());
        EXPECT_EQ(sdk::Analytics::Records().back().call, "setSessionTimeoutDuration");
        // The session timeout is the last call of a start with consent, hence back(); 1800 seconds
        // are half an hour.
        EXPECT_EQ(sdk::Analytics::Records().back().fields["seconds"], 1800);
    }
    // The failure is armed for setUserId, which Initialize reaches because consent is given. The
    // exception goes on to the caller, and the provider still records the Error status.
    sdk::Analytics::ThrowOnNextCall("setUserId");
    analytics::FirebaseProvider failing;
    EXPECT_THROW(failing.Initialize("device-3", {}), std::runtime_error);
    EXPECT_EQ(failing.Status(), ModuleStatus::Error);
}

TEST_F(AnalyticsProviders, FirebaseLogsParametersInOrderAndThrowsOnOneWithoutValue)
{
    SetConsent(true);
    analytics::FirebaseProvider provider;
    provider.Initialize("d", {});
    // The int64_t is spelled out so that the value lands in that alternative of the variant;
    // std::get below throws when the type differs.
    provider.SendEvent("g", "kv_mixed", {Parameter("a", "x"), Parameter("b", std::int64_t{7}), Parameter("c", 0.5), Parameter("a", "y")});
    ASSERT_EQ(sdk::Analytics::Events().size(), 1u);
    const auto ordered = sdk::Analytics::Events()[0].ordered;   // Events() gives a copy
    ASSERT_EQ(ordered.size(), 4u) << "a repeated name reaches this SDK twice";
    EXPECT_EQ(std::get<std::string>(ordered[0].value), "x");
    EXPECT_EQ(std::get<std::int64_t>(ordered[1].value), 7);
    EXPECT_EQ(std::get<double>(ordered[2].value), 0.5);
    EXPECT_EQ(std::get<std::string>(ordered[3].value), "y");
    EXPECT_EQ(provider.EventsSentCount(), 1);

    // The throw comes before anything is logged or counted, so both the SDK's event list and the
    // sent count stay at 1.
    EXPECT_THROW(provider.SendEvent("g", "kv_null", {Parameter("opened_from", std::optional<std::string>())}), std::invalid_argument);
    EXPECT_EQ(sdk::Analytics::Events().size(), 1u);
    EXPECT_EQ(provider.EventsSentCount(), 1);
}

TEST_F(AnalyticsProviders, FirebaseSwitchedOffPassesNothingButIsReady)
{
    SetConsent(true);
    analytics::FirebaseProvider provider;
    analytics::AnalyticsConfig config;
    config.UseFirebaseProvider = false;
    provider.Initialize("d", config);
    // Cleared after Initialize, so the check covers only the event and the property sent with the
    // provider switched off.
    sdk::Analytics::ResetForTests();
    provider.SendEvent("g", "kv_x", {});
    provider.SetUserProperty("kv_p", "1");
    EXPECT_TRUE(sdk::Analytics::Records().empty());
    EXPECT_EQ(provider.Status(), ModuleStatus::Ready);
}

TEST_F(AnalyticsProviders, FacebookLeavesOutAValuelessParameterAndKeepsTheFirstOfARepeatedName)
{
    SetConsent(true);
    FacebookManager& manager = *FacebookManager::CreateInstance();
    analytics::FacebookProvider provider(&manager);
    provider.Initialize("d", {});
    // The status turns Ready only as frames run, and the event below is meant for a provider that
    // is ready.
    RunFrames(3);
    ASSERT_EQ(provider.Status(), ModuleStatus::Ready);
    provider.SendEvent("cross_promotion", "kv_cp_store_show",
                       {Parameter("appID", "app"), Parameter("opened_from", std::optional<std::string>()), Parameter("appID", "again")});
    RunFrames(2);
    ASSERT_EQ(sdk::Social::Events().size(), 1u);
    // Of three parameters one is left: opened_from has no value, and the second appID loses to the
    // first, so "again" never arrives.
    EXPECT_EQ(sdk::Social::Events()[0].parameters, (nlohmann::json{{"appID", "app"}}));
    const auto reports = sdk::CrashReporting::NonFatals();
    // One report for each dropped parameter, in the order of the list: opened_from is second, the
    // repeated appID third.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].message,
              "FacebookProvider: Can't convert parameter opened_fromNo additional info Analytics.FacebookProvider.ConvertToPair");
    EXPECT_EQ(reports[1].message,
              "FacebookProvider: Already contains parameter appIDNo additional info, Analytics.FacebookProvider.SendEvent");
    EXPECT_EQ(provider.EventsSentCount(), 1);
}

TEST_F(AnalyticsProviders, FacebookSwitchedOffStillStartsTheManager)
{
    FacebookManager& manager = *FacebookManager::CreateInstance();
    analytics::FacebookProvider provider(&manager);
    analytics::AnalyticsConfig config;
    config.UseFacebookProvider = false;
    provider.Initialize("d", config);
    // The switch holds back the provider's events only; the manager has left its waiting state all
    // the same.
    EXPECT_NE(manager.Status(), ModuleStatus::WaitingInitialization);
    provider.SendEvent("g", "kv_x", {});
    EXPECT_EQ(provider.EventsSentCount(), 0);
    // The manager's queue is checked too, since an event waiting there would not yet show at the
    // SDK.
    EXPECT_TRUE(manager.QueueForTests().EventsQueue.empty());
}

} // namespace
} // namespace korvet::testing

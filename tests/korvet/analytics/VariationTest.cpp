/*
 * Checks that the variant from the remote configuration is reported to the attribution SDK and to
 * analytics once for each new value. Every RunWith call builds a fresh pipeline, but the
 * preference remote_config_variant outlives it, and this is how a later run knows what was already
 * reported. The attribution SDK is started in SetUp, ahead of any run.
 */
#include "engine/core/PreferenceStore.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "sdk/attribution/Attribution.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

#include <algorithm>

namespace korvet::testing {
namespace {

class RemoteVariation : public AnalyticsTest {
protected:
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        sdk::Attribution::InitSdk("key", "app", nullptr);
        sdk::Attribution::StartSdk();
    }
    // One run: the configuration holds `values`; what reached each sink.
    std::pair<std::vector<std::string>, std::vector<std::string>> RunWith(const RemoteConfigSystemFake::Values& values)
    {
        Analytics::ResetForTests();
        // The SDK's call list keeps growing over the runs of a test, so only calls past this mark
        // belong to the current one.
        const auto callsBefore = sdk::Attribution::Calls().size();
        RemoteConfigSystemFake remote;
        RecordingProvider& provider = StartWithRecorder(true, &remote);
        // The values arrive after the pipeline has started, so the report is made in answer to the
        // configuration becoming ready.
        remote.Initialize(values);
        std::vector<std::string> attribution;
        const auto calls = sdk::Attribution::Calls();
        for (auto i = callsBefore; i < calls.size(); ++i) attribution.push_back(calls[i]);
        std::vector<std::string> analytics;
        // Analytics lines are filtered because a run also emits launch events. The attribution
        // calls are not, so an unexpected call there fails the test.
        std::copy_if(provider.lines.begin(), provider.lines.end(), std::back_inserter(analytics),
                     [](const std::string& line) { return line.find("rcid") != std::string::npos; });
        return {attribution, analytics};
    }
};

TEST_F(RemoteVariation, EachNewVariantIsReportedOnceToBothSinks)
{
    // With no variation_id in the configuration the variant counts as "0", which is reported and
    // stored like any other.
    auto [attribution, analytics] = RunWith({});
    EXPECT_EQ(attribution, std::vector<std::string>{"event:rcid_0"});
    EXPECT_EQ(analytics, std::vector<std::string>{"event auto_tracker rcid_0"});
    EXPECT_EQ(engine::PreferenceStore::Instance().GetString("remote_config_variant"), "0");

    std::tie(attribution, analytics) = RunWith({});
    EXPECT_TRUE(attribution.empty());
    EXPECT_TRUE(analytics.empty());

    // Analytics gets the name in lower case, rcid_b2, while attribution and the stored preference
    // keep "B2" as configured.
    std::tie(attribution, analytics) = RunWith({{"variation_id", "B2"}});
    EXPECT_EQ(attribution, std::vector<std::string>{"event:rcid_B2"});
    EXPECT_EQ(analytics, std::vector<std::string>{"event auto_tracker rcid_b2"});
    EXPECT_EQ(engine::PreferenceStore::Instance().GetString("remote_config_variant"), "B2");
}

TEST_F(RemoteVariation, AFailedReportIsNotStoredAndIsTriedAgainInTheNextRun)
{
    sdk::Attribution::SetFailingEventForTests("rcid_7");
    auto [attribution, analytics] = RunWith({{"variation_id", "7"}});
    // The failure at attribution also holds back the analytics event and the preference, so
    // neither sink runs ahead of the other.
    EXPECT_TRUE(analytics.empty());
    EXPECT_FALSE(engine::PreferenceStore::Instance().HasKey("remote_config_variant"));

    sdk::Attribution::SetFailingEventForTests("");
    // The same value as before is reported now because nothing was stored for it.
    std::tie(attribution, analytics) = RunWith({{"variation_id", "7"}});
    EXPECT_EQ(attribution, std::vector<std::string>{"event:rcid_7"});
    EXPECT_EQ(analytics, std::vector<std::string>{"event auto_tracker rcid_7"});
}

} // namespace
} // namespace korvet::testing

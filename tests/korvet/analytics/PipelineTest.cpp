/*
 * Exercises the path from the public Analytics calls through the manager to its providers: the
 * consent and group gates, failing providers, readiness, repeated initialization and disposal.
 * Most of the state is static, so the tests that loop reset it in each pass. Provider status is
 * settled by a background worker, which is why readiness is polled through Eventually, while
 * events reach the recorders within the call itself and can be compared at once.
 */
#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/Manager.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "korvet/privacy/ConsentManager.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

#include <chrono>
#include <thread>

namespace korvet::testing {
namespace {

using analytics::Parameter;

// Adds a bounded poll to the base fixture for results that the worker produces in its own time.
class AnalyticsPipeline : public AnalyticsTest {
protected:
    // Polls a condition the wait worker settles, for at most ten seconds.
    static bool Eventually(const std::function<bool()>& condition)
    {
        // The condition is tried before the time limit, so one that already holds returns true
        // without sleeping; a timeout returns false for the caller to assert on.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
};

// One combination of the two gates. The property flag selects SetUserProperty instead of
// SendEvent, and arrives says whether the provider must see the result.
struct GateCase {
    const char* what;
    bool groupIgnored;
    bool consent;
    bool property;
    bool arrives;
};

// Consent gates both kinds of call, while an ignored group blocks events alone, since a property
// belongs to no group. With the group ignored and consent given, the event row expects nothing and
// the property row still expects its line.
TEST_F(AnalyticsPipeline, EventsAndPropertiesPassOnlyWithConsentAndEventsOnlyOutsideIgnoredGroups)
{
    const GateCase cases[] = {
        {"event, consent", false, true, false, true},
        {"event, ignored group", true, true, false, false},
        {"event, no consent", false, false, false, false},
        {"property, consent", false, true, true, true},
        {"property, ignored group", true, true, true, true},
        {"property, no consent", false, false, true, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.what);
        Analytics::ResetForTests();
        RemoteConfigSystemFake remote;
        // The configuration is filled in before the pipeline starts, so the ignored groups already
        // apply to the first call.
        remote.Initialize(RemoteConfigSystemFake::Values{{"analytics_config", c.groupIgnored ? R"({"IgnoreGroups":["game"]})" : "{}"}});
        remote.initialFetchDone = true;
        RecordingProvider& provider = StartWithRecorder(c.consent, &remote);
        provider.lines.clear();   // the launch count of the run
        // Names are given in mixed case on purpose: the property ID and event name arrive in lower
        // case, as in kv_theme_x, while the value Value_A and the parameter ID Screen keep theirs.
        if (c.property) Analytics::GetManager()->SetUserProperty("KV_Theme_X", "Value_A");
        else Analytics::GetManager()->SendEvent("game", "KV_Screen_Show", {Parameter("Screen", "Game")});
        const std::vector<std::string> expected =
            !c.arrives ? std::vector<std::string>{}
            : c.property ? std::vector<std::string>{"property kv_theme_x=Value_A"}
                         : std::vector<std::string>{"event game kv_screen_show Screen=\"Game\""};
        EXPECT_EQ(provider.lines, expected);
        // The pipeline was handed the address of this pass's remote, so it is torn down here while
        // that object still exists.
        Analytics::ResetForTests();
    }
}

// Tried in both orders, because a loop that stopped at the first exception would still pass with
// the throwing provider last.
TEST_F(AnalyticsPipeline, AThrowingProviderDoesNotKeepTheEventFromTheOther)
{
    for (bool throwingFirst : {true, false}) {
        SCOPED_TRACE(throwingFirst ? "throwing first" : "throwing last");
        Analytics::ResetForTests();
        SetConsent(true);
        auto throwing = std::make_shared<RecordingProvider>();
        // The start itself succeeds; only later events and properties are refused.
        throwing->throwOnSend = true;
        auto fine = std::make_shared<RecordingProvider>();
        std::vector<std::shared_ptr<analytics::IProvider>> providers{throwing, fine};
        if (!throwingFirst) std::swap(providers[0], providers[1]);
        Analytics::InitializeWithProviders(nullptr, providers);
        Analytics::GetManager()->SendEvent("game", "kv_x");
        Analytics::GetManager()->SetUserProperty("kv_p", "1");
        EXPECT_EQ(fine->lines, (std::vector<std::string>{"event game kv_x", "property kv_p=1"}));
        Analytics::ResetForTests();
    }
}

// A provider stuck in Initializing keeps the module from being ready, yet events already reach it.
// Ready here means that the waiting is over, not that it went well: after the provider fails,
// IsReady is true while the status is Error.
TEST_F(AnalyticsPipeline, StatusFollowsAProviderHeldStartingAndThenFailing)
{
    SetConsent(true);
    auto provider = std::make_shared<RecordingProvider>();
    provider->statusAfterInitialize = ModuleStatus::Initializing;
    Analytics::InitializeWithProviders(nullptr, {provider});
    EXPECT_EQ(Analytics::ModuleSatatusProvider()->Status(), ModuleStatus::Initializing);
    EXPECT_FALSE(Analytics::IsReady());
    Analytics::GetManager()->SendEvent("game", "kv_while_starting");   // events flow meanwhile
    EXPECT_EQ(provider->lines.size(), 1u);
    // Written by the test while the worker may be reading it, which is why the recorder's status
    // is atomic.
    provider->status = ModuleStatus::Error;
    ASSERT_TRUE(Eventually([] { return Analytics::IsReady(); }));
    EXPECT_EQ(Analytics::ModuleSatatusProvider()->Status(), ModuleStatus::Error);
    ASSERT_EQ(Analytics::NotInitializedProviders().size(), 1u);
    EXPECT_EQ(Analytics::NotInitializedProviders()[0], provider);
}

// One failed start marks the whole module as Error but does not prevent the next provider from
// being initialized and receiving events.
TEST_F(AnalyticsPipeline, AProviderThatThrowsAtStartIsLoggedAndCountedAsFailed)
{
    SetConsent(true);
    auto failing = std::make_shared<RecordingProvider>();
    failing->throwOnInitialize = true;
    auto fine = std::make_shared<RecordingProvider>();
    Analytics::InitializeWithProviders(nullptr, {failing, fine});
    ASSERT_TRUE(Eventually([] { return Analytics::IsReady(); }));
    EXPECT_EQ(Analytics::ModuleSatatusProvider()->Status(), ModuleStatus::Error);
    EXPECT_EQ(fine->initializeCalls, 1);
    Analytics::GetManager()->SendEvent("game", "kv_after");
    EXPECT_EQ(fine->lines, std::vector<std::string>{"event game kv_after"});
}

// The same provider is passed twice and must be stored and initialized once. The second
// initialization, with another provider and another configuration, has to be ignored entirely.
TEST_F(AnalyticsPipeline, ASecondInitializeChangesNothingAndAProviderIsKeptOnce)
{
    SetConsent(true);
    auto provider = std::make_shared<RecordingProvider>();
    Analytics::InitializeWithProviders(nullptr, {provider, provider});
    analytics::Manager* first = Analytics::GetManager();
    auto other = std::make_shared<RecordingProvider>();
    analytics::AnalyticsConfig off;
    off.UseFirebaseProvider = false;
    Analytics::InitializeWithProviders(nullptr, {other}, off);
    // Comparing pointers shows that the manager was kept, not replaced by an equal one.
    EXPECT_EQ(Analytics::GetManager(), first);
    EXPECT_EQ(Analytics::GetProviders().size(), 1u);
    EXPECT_EQ(provider->initializeCalls, 1);
    EXPECT_EQ(other->initializeCalls, 0);
    // The ignored call carried false, so true here proves that the first configuration is still in
    // force.
    EXPECT_TRUE(Analytics::GetManager()->Config.UseFirebaseProvider);
    ASSERT_TRUE(Eventually([] { return Analytics::IsReady(); }));
    EXPECT_EQ(Analytics::ModuleSatatusProvider()->Status(), ModuleStatus::Ready);
}

// Without a manager, ShowScreen and Game still raise their notifications, and the screen is
// stored; the theme and advertisement calls add nothing to the list.
TEST_F(AnalyticsPipeline, BeforeInitializeOnlyTheScreenAndGameNotificationsAct)
{
    std::vector<std::string> seen;
    Analytics::OnShowScreen().Add([&seen](AppScreen s) { seen.push_back("screen " + GetAnalyticsName(s)); });
    Analytics::OnGame().Add([&seen](GameEvent e) { seen.push_back("game " + GetAnalyticsName(e)); });
    Analytics::ShowScreen(AppScreen::Settings);
    Analytics::Game(GameEvent::Start, 0, 0, 0);
    Analytics::UseTheme(ThemeItem::BoardTheme, 3);
    Analytics::Advertisement(AdvertisementType::Banner, AdvertisementEvent::Show, AppScreen::Game, GameMode::Normal1);
    EXPECT_FALSE(Analytics::ManagerExists());
    EXPECT_EQ(Analytics::CurrentAppScreen, AppScreen::Settings);
    EXPECT_EQ(seen, (std::vector<std::string>{"screen settings", "game start"}));
    // Nothing was queued for later either.
    RecordingProvider& provider = StartWithRecorder();
    // The recorder joins after those calls and starts empty, so none of them is replayed.
    EXPECT_TRUE(provider.lines.empty());
}

// The exception stays inside the notification: both screen events are still sent and the current
// screen is still updated.
TEST_F(AnalyticsPipeline, AHandlerThatThrowsDoesNotStopTheOperation)
{
    RecordingProvider& provider = StartWithRecorder();
    Analytics::OnShowScreen().Add([](AppScreen) { throw std::runtime_error("handler failed"); });
    Analytics::ShowScreen(AppScreen::Store);
    EXPECT_EQ(provider.lines.size(), 2u);
    EXPECT_EQ(Analytics::CurrentAppScreen, AppScreen::Store);
}

// Disposal leaves the static accessors usable: the status provider becomes null and the provider
// list empty, and the handler runs exactly once.
TEST_F(AnalyticsPipeline, DisposeDropsTheManagerAndRaisesItsNotification)
{
    StartWithRecorder();
    int disposed = 0;
    Analytics::OnDispose().Add([&disposed] { ++disposed; });
    Analytics::Dispose();
    EXPECT_FALSE(Analytics::ManagerExists());
    EXPECT_EQ(Analytics::ModuleSatatusProvider(), nullptr);
    EXPECT_TRUE(Analytics::GetProviders().empty());
    EXPECT_EQ(disposed, 1);
}

} // namespace
} // namespace korvet::testing

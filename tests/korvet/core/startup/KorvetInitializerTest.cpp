/*
 * Runs the module start-up from registration to the two closing notifications and checks each
 * stage by module statuses, crash reports and event order. CollectModules fills one or two module
 * lists, Initialize starts the routine that works through them, and RunUntil advances frames until
 * a condition holds. Tests steer single modules through KorvetModuleBindings or scripted outcomes,
 * set before the initializer is created. Bindings, service slots and consent are shared by the
 * process, so the fixture resets them before and after each test.
 */
#include "korvet/core/startup/KorvetInitializer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/modules/ModuleExceptions.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/startup/StandInModules.h"
#include "korvet/localization/Localization.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/common/CallbackThread.h"
#include "sdk/crashreporting/CrashReporting.h"
#include "sdk/platform/DependencyCheck.h"
#include "tests/korvet/support/LibraryTest.h"

using korvet::KorvetInitializer;
using korvet::KorvetModuleBindings;
using korvet::ModuleBinding;
using korvet::ModuleStatus;

namespace {

// The order counts, as the tests compare whole lists. With asynchronous initialization on, the
// names are split between two lists, and each list keeps this relative order.
const std::vector<std::string> TableNames{
    "FirebaseDependencies", "NativeLoggers", "EventManager", "ThreadManager", "FirebaseToken", "RemoteConfigSystem",
    "OnlineTime", "NativePopups", "FileCache", "WebResources", "Localization", "AppRating", "AppsFlyer",
    "FacebookManager", "DefaultFrameworks", "Analytics", "LocalNotifications", "DataCloud", "Inventory", "Store",
    "VIP Status", "Sharing", "DeviceApps", "CrossPromo", "ATT", "CustomEventLib", "Statistics", "Ads"};

// The start flow's order: app configuration, consent and localization first, then the initializer.
class KorvetInitializerTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Also done before the test, since bindings or consent left by another suite in the same
        // process would otherwise steer this one.
        Reset();
        korvet::NetworkReachability::SetForTests(false);   // the online time stays off the network
        korvet::FileCache::SetRootForTests(cacheDir.Path());
        // Config() goes through the manager's instance, so the component has to exist before a
        // test body changes a setting.
        auto& object = engine::GameObject::Create("Main");
        object.AddComponent<korvet::AppDeclinationManager>();
    }
    void TearDown() override
    {
        // Lets queued worker callbacks finish first; one that landed after Reset could write into
        // state already cleared for the next test.
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        Reset();
        LibraryTest::TearDown();
    }
    // Clears what outlives the game objects of a test. A static kept by a newly tested module
    // belongs here too, or the result of one test could depend on the one before it.
    static void Reset()
    {
        KorvetModuleBindings::ResetForTests();
        korvet::StandInRemoteConfigSystem::ResetForTests();
        korvet::ServiceLocator<korvet::INativePopups>::ResetForTests();
        korvet::Native::SetCountryCodeSetting(std::nullopt);
        korvet::ConsentUtilities::ResetForTests();
    }

    // Hands out the live configuration, not a copy. EnableAsynchronousInitialization has to be set
    // before CollectModules, which splits the modules by it.
    korvet::AppDeclination& Config() { return *korvet::AppDeclinationManager::Instance()->Android; }

    // The country is set before Initialize so that the consent manager starts from it. A test that
    // skips this call has no consent manager, and its AppsFlyer module ends in Error.
    void StartConsent(const std::string& country = "US")
    {
        korvet::Native::SetCountryCodeSetting(country);
        korvet::ConsentManager::CreateInstance()->Initialize();
    }

    // Leaves CollectModules and Initialize to the test, which can add listeners or change
    // registered modules in between.
    KorvetInitializer& Create()
    {
        auto& object = engine::GameObject::Create("KorvetInitializer");
        return object.AddComponent<KorvetInitializer>(false);
    }

    // Frames until the start-up is through (or the bound), letting worker callbacks land between.
    void RunUntil(const std::function<bool()>& done, int maxFrames = 400, double frameSeconds = 1.0 / 60.0)
    {
        // The condition is checked before each frame. The defaults allow 400 frames of 1/60 s,
        // about 6.7 s of game time. Running out is not reported here, so callers have to assert
        // afterwards that the state they waited for was reached.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            pump->Run(1, frameSeconds);
            // Waiting here lets answers asked for in one frame land before the next begins, so the
            // number of frames a start needs depends less on thread timing.
            sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        }
    }

    static std::vector<std::string> Names(const std::vector<KorvetInitializer::ModuleInfo*>& entries)
    {
        std::vector<std::string> names;
        for (const auto* e : entries) names.push_back(e->Name);
        return names;
    }
    static std::vector<std::string> Names(const KorvetInitializer::ModuleList& list) { return Names(list.Entries()); }

    korvet::testing::TempDir cacheDir;
};

// A binding that counts how often its action ran.
ModuleBinding Counting(int& calls, std::function<void()> body = nullptr)
{
    ModuleBinding b;
    // The counter is captured by reference and must outlive the start-up, while body is copied.
    // Counting comes before body runs, so an action that throws is counted as well.
    b.initialize = [&calls, body](KorvetInitializer&) {
        ++calls;
        if (body) body();
    };
    return b;
}

} // namespace

TEST_F(KorvetInitializerTest, TheTwentyEightModulesInOrderAndTheTwoLists)
{
    Config().EnableAsynchronousInitialization = false;
    KorvetInitializer& sync = Create();
    sync.CollectModules();
    EXPECT_TRUE(sync.ModulesCollected);
    EXPECT_EQ(Names(sync.AllModules()), TableNames);
    EXPECT_EQ(sync.AsynchronousModules.Size(), 0u);
    // The extra frame lets the removal go through before a second initializer is created under the
    // same object name.
    engine::Destroy(&sync.GetGameObject());
    RunFrames(1);

    Config().EnableAsynchronousInitialization = true;
    KorvetInitializer& async = Create();
    async.CollectModules();
    // Eight modules go to the second list. The other twenty stay in Modules in table order, which
    // the loop below works out by leaving these eight out.
    const std::vector<std::string> second{"FirebaseToken", "RemoteConfigSystem", "AppsFlyer", "Store",
                                          "VIP Status",    "Sharing",            "CrossPromo", "Ads"};
    EXPECT_EQ(Names(async.AsynchronousModules), second);
    std::vector<std::string> first;
    for (const auto& name : TableNames)
        if (std::find(second.begin(), second.end(), name) == second.end()) first.push_back(name);
    EXPECT_EQ(Names(async.Modules), first);
}

TEST_F(KorvetInitializerTest, AWholeStartWithTheStandInsEndsReadyThenRaisesBothNotifications)
{
    StartConsent("US");
    KorvetInitializer& initializer = Create();
    std::vector<std::string> order;
    std::vector<ModuleStatus> secondListAtFirstEnd;
    // The statuses are sampled inside the callback, because after the run they would all read
    // Ready. All eight have to be WaitingInitialization here: the second list does not start until
    // OnInitialized has been raised.
    initializer.OnInitialized.Add([&] {
        order.push_back("OnInitialized");
        for (auto* e : initializer.AsynchronousModules.Entries()) secondListAtFirstEnd.push_back(e->GetStatus());
    });
    initializer.OnAsyncInitialized.Add([&] { order.push_back("OnAsyncInitialized"); });
    initializer.CollectModules();
    initializer.Initialize();
    // Waits for the later of the two flags, so one run covers both lists.
    RunUntil([&] { return initializer.AsyncInitialized; });

    ASSERT_TRUE(initializer.Initialized);
    ASSERT_TRUE(initializer.AsyncInitialized);
    EXPECT_EQ(order, (std::vector<std::string>{"OnInitialized", "OnAsyncInitialized"}));
    EXPECT_EQ(secondListAtFirstEnd, std::vector<ModuleStatus>(8, ModuleStatus::WaitingInitialization));
    for (auto* entry : initializer.AllModules()) {
        SCOPED_TRACE(entry->Name);
        EXPECT_EQ(entry->GetStatus(), ModuleStatus::Ready);
        EXPECT_FALSE(entry->InitializingException);
    }
    EXPECT_TRUE(sdk::CrashReporting::NonFatals().empty());
    const auto crumbs = sdk::CrashReporting::Breadcrumbs();
    ASSERT_FALSE(crumbs.empty());
    // rfind with position 0 can match only at the start, so a result of 0 means the first
    // breadcrumb begins with "KV ".
    EXPECT_EQ(crumbs.front().rfind("KV ", 0), 0u);
    EXPECT_EQ(korvet::EventManager::Instance()->Status(), ModuleStatus::Ready);   // mirrored into the module
    EXPECT_NE(korvet::ServiceLocator<korvet::INativePopups>::Instance(), nullptr);
    EXPECT_EQ(korvet::Localization::Instance()->Status(), ModuleStatus::Ready);
    EXPECT_EQ(initializer.Modules.Find("DataCloud")->ModuleMessageProvider(), "NativeCloud Disabled");
}

// One expected result. The outcome text only labels the trace; reported covers both a stored
// exception on the module and one crash report that names it.
struct OutcomeCase {
    const char* module;
    const char* outcome;
    ModuleStatus expected;
    bool reported;
};

TEST_F(KorvetInitializerTest, OutcomesOfModulesAgainstTheirStatusesWithOneReportPerFailure)
{
    StartConsent("US");
    Config().EnableAsynchronousInitialization = false;
    int fileCacheActions = 0, inventoryActions = 0, statisticsActions = 0;

    // The action is counted to show it is not reached: the creator throws first, so the module
    // ends in Error, holds no instance and the counter stays 0.
    ModuleBinding creatorFails = Counting(fileCacheActions);
    creatorFails.createInstance = []() -> engine::Component* { throw std::runtime_error("no disk"); };
    KorvetModuleBindings::Set("FileCache", creatorFails);
    KorvetModuleBindings::Set("WebResources", Counting(statisticsActions, [] { throw std::runtime_error("broken"); }));
    // This exception is a way to opt out, not a failure: the module ends Disabled, stores no
    // exception and sends no report, unlike the runtime_error above.
    KorvetModuleBindings::Set("AppRating", Counting(statisticsActions, [] { throw korvet::DisableModuleException(); }));
    korvet::NeighbourStandIn* ready = korvet::NeighbourStandIn::CreateInstance("ReadyInventory");
    // The status has to be Ready before the start, since the initializer reads it through the
    // provider to decide whether the action is still needed.
    ready->SetStatusFromOutside(ModuleStatus::Ready);
    ModuleBinding alreadyReady = Counting(inventoryActions);
    alreadyReady.statusProvider = [] { return korvet::NeighbourStandIn::Instance("ReadyInventory"); };
    KorvetModuleBindings::Set("Inventory", alreadyReady);

    KorvetInitializer& initializer = Create();
    bool initializedRaised = false;
    initializer.OnInitialized.Add([&] { initializedRaised = true; });
    initializer.CollectModules();
    initializer.Initialize();
    RunUntil([&] { return initializer.AsyncInitialized; });

    const OutcomeCase cases[] = {
        {"FileCache", "creator throws", ModuleStatus::Error, true},
        {"WebResources", "action throws", ModuleStatus::Error, true},
        {"AppRating", "action disables", ModuleStatus::Disabled, false},
        {"Inventory", "already ready", ModuleStatus::Ready, false},
        {"Localization", "succeeds", ModuleStatus::Ready, false},
        {"Statistics", "later module", ModuleStatus::Ready, false},
        {"Ads", "last module", ModuleStatus::Ready, false},
    };
    // Filled in table order and later compared as a whole, so rows with reported set must stand in
    // start order: FileCache before WebResources. The comparison also fails on a doubled report or
    // one from a module not listed.
    std::vector<std::string> expectedReports;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + ": " + c.outcome);
        const auto* entry = initializer.Modules.Find(c.module);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetStatus(), c.expected);
        EXPECT_EQ(static_cast<bool>(entry->InitializingException), c.reported);
        if (c.reported) expectedReports.push_back(std::string(c.module) + " initialization");
    }
    EXPECT_EQ(fileCacheActions, 0);    // a failed creator keeps the module out
    EXPECT_EQ(inventoryActions, 0);    // already ready: skipped
    EXPECT_FALSE(initializer.Modules.Find("FileCache")->Instance);
    std::vector<std::string> reported;
    for (const auto& n : sdk::CrashReporting::NonFatals()) {
        EXPECT_EQ(n.type, "InitializeModuleException");
        reported.push_back(n.message);
    }
    EXPECT_EQ(reported, expectedReports);
    // Two failed modules and one disabled module do not hold back the notification.
    EXPECT_TRUE(initializedRaised);
}

TEST_F(KorvetInitializerTest, AHungDependencyCheckEndsInWarningAfterTheBoundAndStartUpGoesOn)
{
    StartConsent("US");
    // The check is the first module and never answers, so nothing but the time bound can move the
    // start-up on.
    sdk::DependencyCheck::SetScript({sdk::Outcome::Hang});
    KorvetInitializer& initializer = Create();
    initializer.CollectModules();
    initializer.Initialize();
    // A condition that never holds makes all nine frames run, so the statuses below are read at a
    // known time. Together with the later call, which adds up to 30 s, this places the bound
    // between 9 and 39 s.
    RunUntil([] { return false; }, 9, 1.0);   // nine seconds: still waiting
    const auto* dependencies = initializer.Modules.Find("FirebaseDependencies");
    EXPECT_EQ(dependencies->GetStatus(), ModuleStatus::Initializing);
    // Modules start one after another, so the second entry has not begun while the first one
    // waits.
    EXPECT_EQ(initializer.Modules.Find("NativeLoggers")->GetStatus(), ModuleStatus::WaitingInitialization);
    EXPECT_FALSE(initializer.Initialized);

    RunUntil([&] { return initializer.AsyncInitialized; }, 30, 1.0);
    // Running out of time gives Warning, not Error, and the modules behind it still start.
    EXPECT_EQ(dependencies->InitializingStatus(), ModuleStatus::Warning);
    EXPECT_EQ(dependencies->GetStatus(), ModuleStatus::Warning);
    EXPECT_EQ(initializer.Modules.Find("NativeLoggers")->GetStatus(), ModuleStatus::Ready);
    EXPECT_TRUE(initializer.Initialized);
    EXPECT_TRUE(initializer.AsyncInitialized);
}

TEST_F(KorvetInitializerTest, AHungFirstFetchEndsInWarningAfterTheBound)
{
    StartConsent("US");
    // With one list, RemoteConfigSystem belongs to the part that Initialized waits for. With two
    // lists, Initialized would be set before the fetch had even begun.
    Config().EnableAsynchronousInitialization = false;
    korvet::StandInRemoteConfigSystem::SetFetchScript({sdk::Outcome::Hang});
    KorvetInitializer& initializer = Create();
    initializer.CollectModules();
    initializer.Initialize();
    RunUntil([&] { return initializer.Initialized; }, 40, 1.0);
    ASSERT_TRUE(initializer.Initialized);
    EXPECT_EQ(initializer.Modules.Find("RemoteConfigSystem")->GetStatus(), ModuleStatus::Warning);
    // OnlineTime comes right after RemoteConfigSystem in the table, so its Ready shows that the
    // routine moved on past the hung fetch.
    EXPECT_EQ(initializer.Modules.Find("OnlineTime")->GetStatus(), ModuleStatus::Ready);
}

TEST_F(KorvetInitializerTest, TheAttributionSdkIsStoppedFromConsentBeforeItStarts)
{
    for (const char* country : {"US", "FR"}) {
        SCOPED_TRACE(country);
        // Cleared for each country, because the recorded calls add up and a choice stored in the
        // first round could carry over into the second.
        sdk::Attribution::ResetForTests();
        korvet::ConsentUtilities::ResetForTests();
        StartConsent(country);
        // Called directly, without modules or frames. It needs the consent manager created by
        // StartConsent and fails without it.
        KorvetInitializer::InitAppsFlyer(*korvet::AppDeclinationManager::Instance()->Android,
                                         *korvet::AppDeclinationManager::Instance()->IOS);
        const bool consent = korvet::ConsentManager::Instance()->IsConsentGiven();
        // The stop call has to stand between init and start: set any later, the SDK would already
        // be running without knowing the player's choice.
        const std::vector<std::string> expected{"init", consent ? "stop:false" : "stop:true", "start"};
        EXPECT_EQ(sdk::Attribution::Calls(), expected);
        EXPECT_EQ(sdk::Attribution::ConversionSent(), consent);
        EXPECT_EQ(sdk::Attribution::IsSdkStopped(), !consent);
    }
    // Continues from the state the last round, FR, left behind. Accepting and removing consent
    // reach the running SDK at once, with no second InitAppsFlyer.
    korvet::ConsentManager::Instance()->AcceptTerms();   // the European player agrees: tracking may begin
    EXPECT_FALSE(sdk::Attribution::IsSdkStopped());
    EXPECT_TRUE(sdk::Attribution::ConversionSent());
    korvet::ConsentManager::Instance()->RemoveConsent();
    EXPECT_TRUE(sdk::Attribution::IsSdkStopped());
}

TEST_F(KorvetInitializerTest, WithoutTheConsentModuleTheAttributionModuleFailsAndNeverStarts)
{
    // StartConsent is not called, so there is no consent manager when the AppsFlyer module's turn
    // comes.
    KorvetInitializer& initializer = Create();
    initializer.CollectModules();
    initializer.Initialize();
    RunUntil([&] { return initializer.AsyncInitialized; });
    const auto* appsFlyer = initializer.AsynchronousModules.Find("AppsFlyer");
    ASSERT_NE(appsFlyer, nullptr);
    EXPECT_EQ(appsFlyer->GetStatus(), ModuleStatus::Error);
    try {
        // An exception_ptr gives no access to its exception, so it has to be thrown again to read
        // the message.
        std::rethrow_exception(appsFlyer->InitializingException);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "ConsentManager Instance is Null. Be sure to create and initialize it first.");
    }
    EXPECT_TRUE(sdk::Attribution::Calls().empty());
    // Exactly one report: the missing consent manager costs this one module, and no other fails
    // along with it.
    ASSERT_EQ(sdk::CrashReporting::NonFatals().size(), 1u);
    EXPECT_EQ(sdk::CrashReporting::NonFatals()[0].message, "AppsFlyer initialization");
    EXPECT_TRUE(initializer.AsyncInitialized);
}

TEST_F(KorvetInitializerTest, RegistrationRulesAndARoutineThatRunsOnce)
{
    Config().EnableAsynchronousInitialization = false;
    KorvetInitializer& initializer = Create();
    initializer.CollectModules();
    int first = 0, second = 0, consent = 0;
    // Registering a known name replaces the action in place: there are still 28 entries, Analytics
    // keeps index 15, and in the end second has run once and first not at all.
    initializer.AddModule("Analytics", [&] { ++first; }, nullptr, nullptr, false);
    initializer.AddModule("Analytics", [&] { ++second; }, nullptr, nullptr, false);
    EXPECT_EQ(Names(initializer.AllModules())[15], "Analytics");   // kept its place
    EXPECT_EQ(initializer.AllModules().size(), 28u);
    // A new name goes in front of the whole table, so consent is ready before AppsFlyer needs it.
    // This stands in for StartConsent.
    initializer.AddModuleAtTheBeginning<korvet::ConsentManager>("Consent", [] { return korvet::ConsentManager::CreateInstance(); },
                                                                [&] { ++consent; korvet::ConsentManager::Instance()->Initialize(); }, false);
    // The name is already registered, so this call changes nothing: Analytics does not move to the
    // front or to the second list, and the action set above still runs.
    initializer.AddModuleAtTheBeginning<korvet::ConsentManager>("Analytics", [] { return korvet::ConsentManager::CreateInstance(); },
                                                                [] {}, true);
    EXPECT_EQ(initializer.Modules.Entries().front()->Name, "Consent");
    EXPECT_EQ(initializer.AsynchronousModules.Size(), 0u);

    initializer.Initialize();
    initializer.Initialize();   // a second call creates nothing new and starts no second routine
    RunUntil([&] { return initializer.Initialized; });
    // Each counter would read 2 if the second Initialize had started another routine.
    EXPECT_EQ(consent, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(initializer.Modules.Find("Consent")->GetStatus(), ModuleStatus::Ready);
}

/*
 * Drives the advert simulator through scripts and checks the events its adverts report. A test
 * scripts a unit, creates an advert for it, attaches the recording handlers, then loads and shows
 * it; Wait and Step move the simulated time on so that answers can arrive on the delivery thread.
 * The scripts, the violations, the count of live objects and the single full-screen slot belong to
 * the Simulator as statics, so adverts in one test affect each other and are destroyed at its end.
 */
#include "sdk/ads/AdsSimulator.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Keyboard.h"
#include "sdk/ads/AdOverlay.h"

#include "sdk/ads/Amazon.h"
#include "sdk/ads/AndroidClasses.h"
#include "sdk/ads/MobileAds.h"
#include "tests/korvet/ads/AdsTestSupport.h"

#include <stdexcept>
#include <thread>

namespace {

using namespace sdk::ads;

// Notes a back key that reaches the game's components.
class BackWatcher : public engine::Component {
public:
    // Null until the test points it at its own flag; Update does nothing before that.
    bool* seen = nullptr;

protected:
    void Update() override
    {
        // The flag is set but not cleared here, so a key seen in one frame still shows after later
        // frames.
        if (seen && engine::Keyboard::GetKeyDown(engine::Key::Escape)) *seen = true;
    }
};

class AdsSimulatorTest : public korvet::testing::AdsTest {
protected:
    // Events seen by the handlers, with whether they came on the main thread.
    struct Seen {
        // Handlers run on the delivery thread while the test reads from the main thread, so the
        // list is touched under this lock.
        std::mutex mutex;
        std::vector<std::string> events;
        bool onMainThread = false;
        void Add(const std::string& e)
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
            // Once true it stays true, so a single event on the main thread is enough to show up
            // at the end.
            onMainThread = onMainThread || Simulator::IsMainThread();
        }
        std::vector<std::string> Get()
        {
            std::lock_guard lock(mutex);
            // Returns a copy, so a test can compare it while further events arrive.
            return events;
        }
    } seen;

    // The handlers hold the fixture's address, so it has to outlive their calls. Adverts given
    // these handlers write into the same list, without saying which advert an event came from.
    AdObject::Handlers Recording()
    {
        AdObject::Handlers h;
        h.loaded = [this] { seen.Add("loaded"); };
        h.failedToLoad = [this](const std::string& e) { seen.Add("failed:" + e); };
        h.opening = [this] { seen.Add("opening"); };
        h.clicked = [this] { seen.Add("clicked"); };
        h.closed = [this] { seen.Add("closed"); };
        h.failedToShow = [this](const std::string& e) { seen.Add("show_failed:" + e); };
        h.earnedReward = [this] { seen.Add("reward"); };
        // The amount is in millionths and is followed directly by the currency, so 1200 and USD
        // are noted as "paid:1200USD".
        h.paid = [this](std::int64_t v, const std::string& c) { seen.Add("paid:" + std::to_string(v) + c); };
        return h;
    }

    static UnitScript Loads(std::vector<LoadScript> loads)
    {
        UnitScript unit;
        unit.loads = std::move(loads);
        return unit;
    }
    static LoadScript Fill(double latency, std::int64_t micros = 1200)
    {
        LoadScript load;
        load.latency = latency;
        load.micros = micros;
        load.adapter = "com.example.TestAdapter";
        return load;
    }
    static LoadScript NoFill(double latency)
    {
        LoadScript load;
        load.result = LoadScript::Result::NoFill;
        load.error = "No fill.";
        load.latency = latency;
        return load;
    }
};

TEST_F(AdsSimulatorTest, LoadsAnswerOnTheDeliveryThreadAfterTheirLatencyInScriptOrder)
{
    LoadScript hang;
    hang.result = LoadScript::Result::Hang;
    // The scripts are used up per unit and not per advert: the first advert's load fills, the
    // second advert's load gets the no-fill, and the third advert's load hangs.
    Simulator::ScriptUnit("unit", Loads({Fill(0.5, 900), NoFill(1.0), hang}));
    auto ad = FullScreenAd::CreateInterstitial("unit");
    ad->SetHandlers(Recording());
    ad->LoadAd({});
    EXPECT_TRUE(seen.Get().empty()) << "never inside the call";
    Wait(0.3);
    EXPECT_TRUE(seen.Get().empty());
    // The two waits add up to 0.6, past the latency of 0.5; the first alone stopped at 0.3.
    Wait(0.3);
    EXPECT_EQ(seen.Get(), std::vector<std::string>{"loaded"});
    EXPECT_FALSE(seen.onMainThread);
    EXPECT_EQ(ad->ResponseAdapter(), "com.example.TestAdapter");

    auto second = FullScreenAd::CreateInterstitial("unit");
    second->SetHandlers(Recording());
    second->LoadAd({});
    Wait(1.1);
    auto third = FullScreenAd::CreateInterstitial("unit");
    third->SetHandlers(Recording());
    third->LoadAd({});
    third->LoadAd({});   // the last script repeats: both hang
    Wait(30.0);
    EXPECT_EQ(seen.Get(), (std::vector<std::string>{"loaded", "failed:No fill."}));
    // The third advert never got an answer, but it still counts as live until it is destroyed.
    for (auto& a : {ad, second, third}) a->Destroy();
    EXPECT_EQ(Simulator::LiveObjects(), 0);
    EXPECT_TRUE(Simulator::Violations().empty());
}

TEST_F(AdsSimulatorTest, TheProgramDefaultFillsWithinHalfASecondToOneAndAHalfAndPaysTwelveHundredMicros)
{
    // This unit has no script, so the default one answers, with a latency picked at random.
    auto ad = FullScreenAd::CreateRewarded("any unit");
    ad->SetHandlers(Recording());
    ad->LoadAd({});
    Wait(0.4);
    EXPECT_TRUE(seen.Get().empty());
    // 0.4 lies below the shortest latency of 0.5, and 0.4 + 1.2 = 1.6 lies above the longest of
    // 1.5, so the checks hold for whatever latency was picked.
    Wait(1.2);
    ASSERT_EQ(seen.Get(), std::vector<std::string>{"loaded"});
    ad->Show();
    Step();
    EXPECT_EQ(seen.Get(), (std::vector<std::string>{"loaded", "opening", "paid:1200USD"}));
    ad->Destroy();
}

TEST_F(AdsSimulatorTest, OneFullScreenSlotASecondShowFailsWhileOneIsOpen)
{
    Simulator::ScriptUnit("a", Loads({Fill(0.1)}));
    Simulator::ScriptUnit("b", Loads({Fill(0.1)}));
    auto a = FullScreenAd::CreateInterstitial("a");
    auto b = FullScreenAd::CreateInterstitial("b");
    a->SetHandlers(Recording());
    b->SetHandlers(Recording());
    a->LoadAd({});
    b->LoadAd({});
    Wait(0.2);
    a->Show();
    // The slot already belongs to the first advert. The second show must fail at once instead of
    // waiting for the slot to become free.
    b->Show();
    Step();
    const auto events = seen.Get();
    // Both adverts also record their loads and payments in this list, so the failure is searched
    // for instead of comparing the whole list.
    EXPECT_NE(std::find(events.begin(), events.end(), "show_failed:Another full-screen ad is already showing."), events.end());
    EXPECT_EQ(Simulator::FullScreenOwner(), a->Id());
    Simulator::CloseFullScreenByPlayer();
    Step();
    EXPECT_EQ(seen.Get().back(), "closed");
    EXPECT_EQ(Simulator::FullScreenOwner(), 0u);
    a->Destroy();
    b->Destroy();
}

TEST_F(AdsSimulatorTest, TheScriptedPlayerEarnsTheRewardBeforeAfterOrNeverAroundTheClose)
{
    struct Case { RewardTiming timing; std::vector<std::string> expected; };
    const Case cases[] = {
        {RewardTiming::BeforeClose, {"opening", "reward", "closed"}},
        {RewardTiming::AfterClose, {"opening", "closed", "reward"}},
        {RewardTiming::Never, {"opening", "closed"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A fresh unit name keeps one case's script and its count of loads out of the next.
        const std::string id = "rewarded " + std::to_string(n++);
        UnitScript unit = Loads({Fill(0.1)});
        unit.paid = false;
        unit.player = PlayerScript{};
        // The scripted player closes the advert 2 seconds after it opens, so the wait of 3 seconds
        // below covers the close and a reward that follows it.
        unit.player->closeAfter = 2.0;
        unit.player->reward = c.timing;
        Simulator::ScriptUnit(id, unit);
        auto ad = FullScreenAd::CreateRewarded(id);
        AdObject::Handlers h = Recording();
        // An event without a handler is simply dropped, which leaves only the events of the show
        // in the list, as payment is switched off too.
        h.loaded = nullptr;
        ad->SetHandlers(h);
        ad->LoadAd({});
        Wait(0.2);
        ad->Show();
        Wait(3.0);
        EXPECT_EQ(seen.Get(), c.expected);
        ad->Destroy();
        // The cases share one list, so it is emptied before the next one starts; the lock is
        // released at the end of the loop body.
        std::lock_guard lock(seen.mutex);
        seen.events.clear();
    }
}

TEST_F(AdsSimulatorTest, ClosingARewardedAdvertBeforeFiveSecondsEarnsNothing)
{
    Simulator::ScriptUnit("r", Loads({Fill(0.1)}));
    auto early = FullScreenAd::CreateRewarded("r");
    early->SetHandlers(Recording());
    early->LoadAd({});
    Wait(0.2);
    early->Show();
    Wait(4.0);
    Simulator::CloseFullScreenByPlayer();
    // The advert was closed after 4 seconds. This wait carries the clock past 5, so a reward that
    // was merely delayed would be caught too.
    Wait(3.0);
    auto events = seen.Get();
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 0);
    auto late = FullScreenAd::CreateRewarded("r");
    late->SetHandlers(Recording());
    late->LoadAd({});
    Wait(0.2);
    late->Show();
    Wait(5.5);
    Simulator::CloseFullScreenByPlayer();
    Step();
    events = seen.Get();
    // The list covers both adverts, so a count of 1 means that only the one kept open for 5.5
    // seconds paid out.
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward"), 1);
    early->Destroy();
    late->Destroy();
}

TEST_F(AdsSimulatorTest, ShowsOffTheMainThreadAndCallsOnDestroyedObjectsAreViolations)
{
    auto view = BannerView::Create("b", AdSize::AnchoredAdaptive(true), AdPosition::Bottom);
    std::thread other([&] { view->Show(); });
    // Joining first makes sure the violation is recorded before it is counted.
    other.join();
    ASSERT_EQ(Simulator::Violations().size(), 1u);
    EXPECT_NE(Simulator::Violations()[0].find("off the main thread"), std::string::npos);
    // The first Destroy is allowed. The Hide, the LoadAd and the second Destroy after it add one
    // violation apiece, which makes 4 with the earlier show from the other thread.
    view->Destroy();
    view->Hide();
    view->LoadAd({});
    view->Destroy();
    EXPECT_EQ(Simulator::Violations().size(), 4u);
    EXPECT_EQ(Simulator::LiveObjects(), 0);
}

TEST_F(AdsSimulatorTest, ExpiredAdsAndScriptedFailuresFailToShow)
{
    UnitScript expiring = Loads({Fill(0.1)});
    expiring.expiry = 1.0;
    Simulator::ScriptUnit("old", expiring);
    UnitScript failing = Loads({Fill(0.1)});
    // Only the show is scripted to fail; the load still fills, so the advert gets as far as Show.
    failing.show.opens = false;
    failing.show.error = "Internal error.";
    Simulator::ScriptUnit("broken", failing);
    auto old = FullScreenAd::CreateInterstitial("old");
    auto broken = FullScreenAd::CreateInterstitial("broken");
    old->SetHandlers(Recording());
    broken->SetHandlers(Recording());
    old->LoadAd({});
    broken->LoadAd({});
    // The adverts load after 0.1, so the first is about 1.9 seconds old when shown, beyond its
    // expiry of 1.0.
    Wait(2.0);
    old->Show();
    // A step between the shows keeps the two failures in a known order for the comparison below.
    Step();
    broken->Show();
    Step();
    EXPECT_EQ(seen.Get(), (std::vector<std::string>{"loaded", "loaded", "show_failed:The ad has expired.",
                                                    "show_failed:Internal error."}));
    // A show that fails must not keep the slot, or later adverts could not open.
    EXPECT_EQ(Simulator::FullScreenOwner(), 0u);
    old->Destroy();
    broken->Destroy();
}

TEST_F(AdsSimulatorTest, AmazonBidsAnswerAsScriptedPerSlotAndAHungBidNeverAnswers)
{
    UnitScript slot;
    slot.bid.result = BidScript::Result::Bid;
    slot.bid.price = "p1";
    // The same struct is changed and handed over again for the next slot, so ScriptUnit has to
    // keep the values as they are at the time of the call.
    Simulator::ScriptUnit("slot-bid", slot);
    slot.bid.result = BidScript::Result::NoBid;
    Simulator::ScriptUnit("slot-none", slot);
    slot.bid.result = BidScript::Result::Hang;
    Simulator::ScriptUnit("slot-hang", slot);
    for (const char* id : {"slot-bid", "slot-none", "slot-hang"}) {
        auto request = AmazonRequest::Banner(320, 50, id);
        request->SetOnSuccess([this](const AmazonBid& bid) { seen.Add("bid " + bid.price); });
        request->SetOnFailure([this, id](const std::string&) { seen.Add(std::string("no bid ") + id); });
        request->Load();
        Wait(1.0);
        // Destroying is needed for the hung request as well, since the count of live requests must
        // come back to 0.
        request->DestroyFetchManager();
    }
    // Three requests give two entries, because the hung one calls neither handler.
    EXPECT_EQ(seen.Get(), (std::vector<std::string>{"bid p1", "no bid slot-none"}));
    EXPECT_EQ(Simulator::LiveObjects("amazon_request"), 0);
}

TEST_F(AdsSimulatorTest, AnAndroidClassMissingFromTheRegistryFailsTheCall)
{
    AndroidClasses::CallStatic(AndroidClasses::AdsPluginClass, "initialize", {true, false, std::string("123")});
    // The log writes booleans bare and strings in quotes, in the order of the arguments.
    EXPECT_EQ(AndroidClasses::Calls().back(), "com.rozud.KVAdMobMediationInit.initialize(true, false, \"123\")");
    // Once removed, the class must fail for static calls and for construction alike.
    AndroidClasses::Remove(AndroidClasses::AdsPluginClass);
    EXPECT_THROW(AndroidClasses::CallStatic(AndroidClasses::AdsPluginClass, "finishInitialization", {}), std::runtime_error);
    EXPECT_THROW(AndroidClasses::Construct(AndroidClasses::AdsPluginClass), std::runtime_error);
}

TEST_F(AdsSimulatorTest, InTheProgramTheOverlaysFramePublishesTheClockAndTheThreadDeliversByItself)
{
    // Delivery now follows the clock that the overlay publishes in its frames, so this test runs
    // frames where the others call Wait.
    Simulator::UseAutomaticDelivery();
    Simulator::ScriptUnit("auto", Loads({Fill(0.5)}));
    auto ad = FullScreenAd::CreateInterstitial("auto");   // makes the overlay
    ad->SetHandlers(Recording());
    ad->LoadAd({});
    RunFrames(3);
    // Waiting for the thread gives the next check its meaning: an empty list could otherwise just
    // mean that the thread had not run yet.
    ASSERT_TRUE(Simulator::WaitUntilDelivered(30.0));
    EXPECT_TRUE(seen.Get().empty());
    // Six frames of 0.1 add 0.6 seconds, enough on their own to pass the latency of 0.5.
    pump->Run(6, 0.1);
    ASSERT_TRUE(Simulator::WaitUntilDelivered(30.0));
    EXPECT_EQ(seen.Get(), std::vector<std::string>{"loaded"});
    ad->Destroy();
}

TEST_F(AdsSimulatorTest, AnOpenFullScreenAdvertPausesTheAppAndTheBackKeyClosesIt)
{
    // Needed before a key is injected further down.
    engine::Keyboard::Install();
    Simulator::ScriptUnit("full", Loads({Fill(0.1)}));
    auto ad = FullScreenAd::CreateInterstitial("full");
    ad->SetHandlers(Recording());
    ad->LoadAd({});
    Wait(0.2);
    ad->Show();
    Wait(0.2);
    ASSERT_NE(AdOverlay::Instance(), nullptr);
    EXPECT_TRUE(AdOverlay::Instance()->FullScreenOpen());
    EXPECT_TRUE(engine::Application::IsPaused());
    bool backSeen = false;
    auto& watcher = engine::GameObject::Create("Back watcher").AddComponent<BackWatcher>();
    // The watcher stands for game code that polls the back key while the advert is open.
    watcher.seen = &backSeen;
    engine::Keyboard::InjectKeyDown(engine::Key::Escape);
    Wait(0.3);
    EXPECT_FALSE(backSeen) << "the advert took the back key";
    EXPECT_EQ(seen.Get().back(), "closed");
    EXPECT_FALSE(AdOverlay::Instance()->FullScreenOpen());
    EXPECT_FALSE(engine::Application::IsPaused());
    ad->Destroy();
}

TEST(AdsScript, TheJsonFormReadsEveryKindAndRejectsMistypedScripts)
{
    const auto script = Script::FromJson(R"({"seed": 3, "units": {
        "a": {"loads": [{"fill": {"adapter": "X", "micros": 5, "currency": "EUR"}, "latency": 0.2},
                        {"noFill": {"error": "none"}, "latency": 1}, {"hang": true}],
              "show": {"fails": {"error": "bad"}}, "player": {"closeAfter": 2, "click": true, "reward": "after"},
              "expiry": 60, "paid": false, "bid": {"noBid": {"error": "e"}}}}})");
    ASSERT_TRUE(script);
    const UnitScript& a = script->For("a");
    ASSERT_EQ(a.loads.size(), 3u);
    EXPECT_EQ(a.loads[0].micros, 5);
    EXPECT_EQ(a.loads[0].currency, "EUR");
    EXPECT_EQ(a.loads[1].result, LoadScript::Result::NoFill);
    // Index 7 lies past the three scripted loads, so the last one, the hang, answers.
    EXPECT_EQ(a.LoadAt(7).result, LoadScript::Result::Hang);
    EXPECT_FALSE(a.show.opens);
    ASSERT_TRUE(a.player);
    EXPECT_EQ(a.player->reward, RewardTiming::AfterClose);
    EXPECT_FALSE(a.paid);
    EXPECT_EQ(a.bid.result, BidScript::Result::NoBid);
    // A unit that the script does not name gets the default script, with its random latency.
    EXPECT_TRUE(script->For("other").loads[0].randomLatency);
    std::string error;
    // A load has to say whether it fills, has no fill or hangs; a latency alone is refused. The
    // next line refuses a text where a number is expected.
    EXPECT_FALSE(Script::FromJson(R"({"units": {"a": {"loads": [{"latency": 1}]}}})", &error));
    EXPECT_FALSE(Script::FromJson(R"({"units": {"a": {"expiry": "soon"}}})", &error));
    EXPECT_FALSE(Script::FromJson("not json", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace

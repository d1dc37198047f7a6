/*
 * Builds scripted answers for the simulated ads SDK and moves the clock that delivers them. A test
 * chains calls on a Script, registers the result with For, moves time on with Step or Wait, and
 * reads what the SDK was asked to do through Records. The fixture resets the SDK, native, consent
 * and reporting state before and after a test, because that state is reached through static calls
 * and outlives the fixture object.
 */
#include "tests/korvet/ads/AdsTestSupport.h"

#include "korvet/ads/AdsReporting.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/ads/AdsSimulator.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/platform/AnalyticsCollection.h"

namespace korvet::testing {

// Each call appends one more answer, so NoFill followed by Fill scripts a first load that fails
// and a second that succeeds.
Script& Script::Fill(double latency, std::int64_t micros)
{
    sdk::ads::LoadScript load;
    load.latency = latency;
    load.micros = micros;
    load.adapter = "com.example.ScriptedAdapter";
    unit.loads.push_back(load);
    return *this;
}

Script& Script::NoFill(double latency)
{
    sdk::ads::LoadScript load;
    load.result = sdk::ads::LoadScript::Result::NoFill;
    load.latency = latency;
    unit.loads.push_back(load);
    return *this;
}

Script& Script::Hang()
{
    sdk::ads::LoadScript load;
    load.result = sdk::ads::LoadScript::Result::Hang;
    unit.loads.push_back(load);
    return *this;
}

Script& Script::Player(double closeAfter, sdk::ads::RewardTiming reward, bool click)
{
    sdk::ads::PlayerScript player;
    player.closeAfter = closeAfter;
    player.reward = reward;
    player.click = click;
    unit.player = player;
    return *this;
}

Script& Script::FailShow(std::string error)
{
    unit.show.opens = false;
    unit.show.error = std::move(error);
    return *this;
}

Script& Script::Bid(sdk::ads::BidScript::Result result, double latency)
{
    unit.bid.result = result;
    unit.bid.latency = latency;
    unit.bid.price = "amzn_b_1";
    return *this;
}

void Script::For(const std::string& id) const { sdk::ads::Simulator::ScriptUnit(id, unit); }

void AdsTest::SetUp()
{
    LibraryTest::SetUp();
    sdk::ads::ResetAdsSdkForTests();
    Native::ResetForTests();
    Native::SetCountryCodeSetting("JP");
    ConsentUtilities::ResetForTests();
    AdsReporting::ResetForTests();
    sdk::Analytics::ResetForTests();
    sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);   // the analytics SDK collects only when on
    ThreadManager::Instance();
    EventManager::CreateInstance();
}

void AdsTest::TearDown()
{
    LibraryTest::TearDown();   // objects (and with them the units' routines) go first
    sdk::ads::ResetAdsSdkForTests();
    AdsReporting::ResetForTests();
    Native::SetCountryCodeSetting(std::nullopt);
    Native::ResetForTests();
    ConsentUtilities::ResetForTests();
}

void AdsTest::Step(double seconds)
{
    pump->Run(1, seconds);
    // The frame has already run, so work that these deliveries queue for a frame waits for the
    // next step.
    sdk::ads::Simulator::Pump();
}

void AdsTest::Wait(double seconds)
{
    // Adding a half rounds to the nearest step: 0.3 / 0.1 gives 2.9999999999999996 in doubles,
    // which plain truncation would cut to 2 frames. A wait of 0.25 s becomes 3 frames.
    const int steps = static_cast<int>(seconds / 0.1 + 0.5);
    for (int i = 0; i < steps; ++i) Step(0.1);
}

std::vector<nlohmann::json> AdsTest::Records(const std::string& call, const std::string& unit)
{
    std::vector<nlohmann::json> found;
    for (const sdk::ads::LogLine& line : sdk::ads::Simulator::LogLines()) {
        // The line must begin with the call name, a space and a brace, so a longer name that
        // starts the same does not match.
        if (line.text.rfind(call + " {", 0) != 0) continue;
        // With exceptions turned off, malformed text comes back as a discarded value, which is
        // skipped below.
        nlohmann::json record = nlohmann::json::parse(line.text.substr(call.size() + 1), nullptr, false);
        if (record.is_discarded()) continue;
        if (!unit.empty() && record.value("unit", std::string()) != unit) continue;
        found.push_back(record);
    }
    return found;
}

void AdsTest::StartConsent(const std::string& country, bool consent)
{
    Native::SetCountryCodeSetting(country);
    ConsentManager* manager = ConsentManager::CreateInstance();
    manager->Initialize();
    if (consent) manager->GiveConsent();
    else manager->RemoveConsent(false);
}

} // namespace korvet::testing

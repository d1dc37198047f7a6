#pragma once

// The fixture of the ad tests: a reset library on the manual clock, the event hub, the simulated
// ads SDK with manual delivery, and steps that run frames and let the SDK deliver what is due.
// One scripted unit id per format; Script builds its answers.

#include "sdk/ads/AdsScript.h"
#include "tests/korvet/support/LibraryTest.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace korvet::testing {

inline constexpr const char* BannerId = "test/banner";
inline constexpr const char* MrecId = "test/mrec";
inline constexpr const char* InterstitialId = "test/interstitial";
inline constexpr const char* RewardedId = "test/rewarded";
inline constexpr const char* FastRewardedId = "test/fast";
inline constexpr const char* AmazonSlotId = "test/amazon-slot";

// A unit script: loads in order (the last repeats), optionally a scripted player.
struct Script {
    sdk::ads::UnitScript unit;
    Script& Fill(double latency, std::int64_t micros = 1200);
    Script& NoFill(double latency);
    Script& Hang();
    Script& Player(double closeAfter, sdk::ads::RewardTiming reward = sdk::ads::RewardTiming::Never, bool click = false);
    Script& FailShow(std::string error = "Internal error.");
    Script& Bid(sdk::ads::BidScript::Result result, double latency = 0.1);
    void For(const std::string& id) const;
};

class AdsTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void Restart() { TearDown(); SetUp(); }   // everything back to the start within a test
    // One frame of `seconds`, then the SDK delivers what is due.
    void Step(double seconds = 0.1);
    // Steps of 0.1 s until `seconds` have passed.
    void Wait(double seconds);

    // The SDK's records of one call (e.g. "load"), optionally for one unit id, in order.
    static std::vector<nlohmann::json> Records(const std::string& call, const std::string& unit = "");
    // The consent module for a country, started; consent given or not.
    static void StartConsent(const std::string& country, bool consent);
};

} // namespace korvet::testing

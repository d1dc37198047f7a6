#pragma once

// The resolved ads configuration the mediation reads: SDK ad unit ids of the five units, the
// Amazon keys and slots, and the switches, and the remote pacing record. Built by the ads module;
// shared with the mediation and the interstitial placement.

#include "korvet/ads/AdsConfigRemote.h"

#include <string>

namespace korvet {

struct AdsConfig {
    std::string SmaatoPublisherId;
    std::string AmazonId;                  // empty: no header bidding
    bool IsAmazonTestModeEnabled = false;
    std::string AmazonFooterId;
    std::string AmazonInterstitialId;
    bool IsRewardedVideoEnabled = false;
    std::string BannerUnitId;
    std::string MrecUnitId;
    std::string InterstitialId;
    std::string RewardedId;
    std::string FastRewardedId;            // empty: no fast-rewarded fallback
    std::string AmazonContentUrl;
    bool ShowFooterOnInitialize = false;   // show the footer as soon as the ads module is ready
    AdsConfigRemote Remote;                // the remote record, or its defaults
};

} // namespace korvet

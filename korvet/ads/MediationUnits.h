#pragma once

// How both mediations make their rewarded unit, over the clients of their platform.

#include "korvet/ads/AdmobMediation.h"
#include "korvet/ads/AdmobRewarded.h"
#include "korvet/ads/EmptyUnits.h"

namespace korvet {

// The rewarded unit (with the fast fallback when a fast id is set), or EmptyRewarded when rewarded
// video is off or the unit cannot be made.
template <class Client>
std::shared_ptr<IRewardedUnit> MakeRewardedUnit(const std::shared_ptr<AdsConfig>& config)
{
    if (!config->IsRewardedVideoEnabled) return std::make_shared<EmptyRewarded>();
    std::shared_ptr<IRewardedUnit> unit;
    RunGuarded("rewarded", [&] {
        AdmobRewarded::ClientCreator fast;
        if (!config->FastRewardedId.empty()) fast = [config] { return std::make_shared<Client>(config->FastRewardedId); };
        unit = AdmobRewarded::Create([config] { return std::make_shared<Client>(config->RewardedId); }, fast);
    });
    if (!unit) return std::make_shared<EmptyRewarded>();
    return unit;
}

} // namespace korvet

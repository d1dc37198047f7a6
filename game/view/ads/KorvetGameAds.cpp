/*
 * Passes the game's ad requests to the korvet ads module and answers for it while it does not
 * exist. The methods look the module up anew and store nothing here, so early calls are harmless
 * and later ones reach the real ads.
 */
#include "game/view/ads/KorvetGameAds.h"

#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/KorvetAdsWrapper.h"

namespace solitaire {

namespace {

// The module without creating it: the game asks before the library has started.
korvet::Ads* Module() { return korvet::Ads::UnsafeInstance(); }

} // namespace

std::optional<korvet::ModuleStatus> KorvetGameAds::Status() const
{
    const korvet::Ads* ads = Module();
    if (!ads) return std::nullopt;
    return ads->Status();
}

bool KorvetGameAds::IsRewardedAvailable() const
{
    const korvet::RewardedAd* rewarded = Module() ? korvet::Ads::Rewarded() : nullptr;
    return rewarded && rewarded->IsAvailable();
}

bool KorvetGameAds::ShowRewarded(std::function<void()> onRewardUser, std::function<void()> onAdCancelled)
{
    korvet::RewardedAd* rewarded = Module() ? korvet::Ads::Rewarded() : nullptr;
    // Neither callback runs on this path; the caller has to act on the false result.
    if (!rewarded) return false;
    korvet::RewardedAd::RewardedActions actions;
    actions.OnRewardUser = std::move(onRewardUser);
    actions.OnAdCancelled = std::move(onAdCancelled);
    return rewarded->Show(std::move(actions));
}

bool KorvetGameAds::ShowSettingsClosedInterstitial(std::function<void()> onClose)
{
    if (!Module()) {
        // Here onClose runs before the return, so a caller continuing from it must not continue
        // again on false.
        if (onClose) onClose();
        return false;
    }
    return korvet::KorvetAdsWrapper::ShowSettingsClosedInterstitial(std::move(onClose));
}

bool KorvetGameAds::HasFooter() const { return Module() && korvet::Ads::Footer(); }

void KorvetGameAds::ShowFooter()
{
    // Without a footer the request is dropped, not remembered, so it must be repeated later.
    if (korvet::FooterAd* footer = Module() ? korvet::Ads::Footer() : nullptr) footer->Show();
}

void KorvetGameAds::HideFooter()
{
    if (korvet::FooterAd* footer = Module() ? korvet::Ads::Footer() : nullptr) footer->Hide();
}

} // namespace solitaire

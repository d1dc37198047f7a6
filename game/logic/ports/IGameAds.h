#pragma once

#include "korvet/core/modules/ModuleStatus.h"

#include <functional>
#include <optional>

namespace solitaire {

// The adverts the game itself asks for: the rewarded advert of the magic move, the interstitial
// after the settings close, and the footer banner of the game screen. Implemented over the ads
// module; every call copes with the module not being there.
class IGameAds {
public:
    virtual ~IGameAds() = default;

    // The ads module's status; none while the module does not exist.
    virtual std::optional<korvet::ModuleStatus> Status() const = 0;

    virtual bool IsRewardedAvailable() const = 0; // a rewarded advert is loaded
    // Shows the rewarded advert; onRewardUser runs when the reward is earned, onAdCancelled when
    // the player closes it early. False when the advert could not be shown (nothing runs then).
    virtual bool ShowRewarded(std::function<void()> onRewardUser, std::function<void()> onAdCancelled) = 0;

    // Offers the settings-closed interstitial; onClose runs exactly once: when the advert closes,
    // or at once when none is shown. Answers whether an advert was shown.
    virtual bool ShowSettingsClosedInterstitial(std::function<void()> onClose) = 0;

    virtual bool HasFooter() const = 0; // the footer banner wrapper exists
    virtual void ShowFooter() = 0;
    virtual void HideFooter() = 0;
};

} // namespace solitaire

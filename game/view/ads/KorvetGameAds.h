#pragma once

#include "game/logic/ports/IGameAds.h"

namespace solitaire {

// The game's adverts over the ads module: the footer banner of the play state, the rewarded
// advert of the magic move and the settings-closed interstitial. Copes with the module not being
// there (no status, nothing loaded, the continuation at once).
class KorvetGameAds : public IGameAds {
public:
    std::optional<korvet::ModuleStatus> Status() const override;
    bool IsRewardedAvailable() const override;
    bool ShowRewarded(std::function<void()> onRewardUser, std::function<void()> onAdCancelled) override;
    bool ShowSettingsClosedInterstitial(std::function<void()> onClose) override;
    bool HasFooter() const override;
    void ShowFooter() override;
    void HideFooter() override;
};

} // namespace solitaire

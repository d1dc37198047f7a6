#pragma once

#include "game/logic/ports/IGameAds.h"

namespace solitaire {

// The game's adverts over the library as it stands: the ads module's status is the one the
// library's start-up keeps for "Ads"; no advert unit exists yet, so nothing is ever loaded, an
// interstitial request closes at once and there is no footer banner.
class LibraryGameAds : public IGameAds {
public:
    static constexpr const char* ModuleName = "Ads";

    std::optional<korvet::ModuleStatus> Status() const override; // none before the module list exists
    bool IsRewardedAvailable() const override { return false; }
    bool ShowRewarded(std::function<void()>, std::function<void()>) override { return false; }
    bool ShowSettingsClosedInterstitial(std::function<void()> onClose) override;
    bool HasFooter() const override { return false; }
    void ShowFooter() override {}
    void HideFooter() override {}
};

} // namespace solitaire

#pragma once

// The game's pacing points turned into interstitial requests (new game, end of game before and
// after the result, settings closed, blocked game, return from background). Each show operation
// runs the game's continuation exactly once (when the advert closes, or at once when none shows)
// and answers whether an advert was started. While an interstitial may be on screen the
// cross-promotion banner handler is off. Main thread only.

#include "korvet/core/modules/PersistentSingleton.h"

#include <functional>

namespace korvet {

class KorvetAdsWrapper : public PersistentSingleton<KorvetAdsWrapper> {
public:
    static constexpr const char* BlockedGameProbabilityName = "BlockedGameContinueInterstitialProbability";

    static bool ShowNewGameInterstitial(std::function<void()> onCloseCallback);
    static bool ShowEndGameInterstitial(std::function<void()> onCloseCallback);
    static bool ShowEndGameContinueInterstitial(std::function<void()> onCloseCallback);
    static bool ShowSettingsClosedInterstitial(std::function<void()> onCloseCallback);
    static bool ShowBlockedGameContinueInterstitial(std::function<void()> onCloseCallback);
    static std::function<void()> AddCrossPromotionRestoreCallback(std::function<void()> onCloseCallback);
    // The return-from-background interstitial; a return from an advert's own pause is not one.
    void OnAppResume();

    // Replaces the cross-promotion banner controller's EnableHandler (tests); none: the controller
    // of the scene, when there is one.
    static std::function<void(bool)>& CrossPromotionBannerHandler();

protected:
    void OnApplicationPause(bool paused) override;

private:
    bool pausedUnderAdvert = false;
};

} // namespace korvet

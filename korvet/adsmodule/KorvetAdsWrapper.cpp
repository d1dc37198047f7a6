/*
 * Puts the pacing points through one template, which switches the cross-promotion banner off,
 * wraps the game's continuation so that closing switches it on again, and passes the request to
 * the interstitial. With no interstitial the continuation runs at once and the banner is left
 * alone. The return from background goes straight to the interstitial, with no continuation and no
 * banner switching, and only when no full-screen advert was up at the pause or at the resume.
 */
#include "korvet/adsmodule/KorvetAdsWrapper.h"

#include "korvet/adsmodule/Ads.h"
#include "korvet/crosspromo/FeaturedIcon.h"

namespace korvet {

namespace {

void EnableCrossPromotion(bool enable)
{
    if (const auto& handler = KorvetAdsWrapper::CrossPromotionBannerHandler()) handler(enable);
    else UiCrossPromoBannerController::EnableHandlerIfPresent(enable);
}

// The request receives the interstitial and the wrapped continuation; from then on the
// interstitial alone must run that continuation, which is also what brings the banner back.
template <class ShowRequest>
bool Offer(std::function<void()> onCloseCallback, ShowRequest request)
{
    InterstitialAd* interstitial = Ads::Interstitial();
    if (!interstitial) {
        if (onCloseCallback) onCloseCallback();
        return false;
    }
    // Must come before the request: an interstitial that refuses runs the continuation inside
    // Show, and switching off after that would leave the banner off.
    EnableCrossPromotion(false);
    return request(*interstitial, KorvetAdsWrapper::AddCrossPromotionRestoreCallback(std::move(onCloseCallback)));
}

bool OfferAt(InterstitialShowEvent point, std::function<void()> onCloseCallback)
{
    return Offer(std::move(onCloseCallback),
                 [point](InterstitialAd& ad, std::function<void()> continuation) { return ad.Show(point, std::move(continuation)); });
}

} // namespace

std::function<void(bool)>& KorvetAdsWrapper::CrossPromotionBannerHandler()
{
    static std::function<void(bool)> handler;
    return handler;
}

std::function<void()> KorvetAdsWrapper::AddCrossPromotionRestoreCallback(std::function<void()> onCloseCallback)
{
    return [onCloseCallback = std::move(onCloseCallback)] {
        if (onCloseCallback) onCloseCallback();
        EnableCrossPromotion(true);
    };
}

bool KorvetAdsWrapper::ShowNewGameInterstitial(std::function<void()> onCloseCallback)
{
    return OfferAt(InterstitialShowEvent::NewGame, std::move(onCloseCallback));
}

bool KorvetAdsWrapper::ShowEndGameInterstitial(std::function<void()> onCloseCallback)
{
    return OfferAt(InterstitialShowEvent::EndGameBeforeResults, std::move(onCloseCallback));
}

bool KorvetAdsWrapper::ShowEndGameContinueInterstitial(std::function<void()> onCloseCallback)
{
    return OfferAt(InterstitialShowEvent::EndGameAfterResults, std::move(onCloseCallback));
}

bool KorvetAdsWrapper::ShowSettingsClosedInterstitial(std::function<void()> onCloseCallback)
{
    return OfferAt(InterstitialShowEvent::CloseMenu, std::move(onCloseCallback));
}

// The probability is a number of the remote map (0 when absent), so 0.5 passes half the time.
bool KorvetAdsWrapper::ShowBlockedGameContinueInterstitial(std::function<void()> onCloseCallback)
{
    return Offer(std::move(onCloseCallback), [](InterstitialAd& ad, std::function<void()> continuation) {
        float probability = 0.0f;
        if (const Ads* ads = Ads::Instance()) {
            const auto& events = ads->Config()->Remote.InterstitialEvents;
            if (auto it = events.find(BlockedGameProbabilityName); it != events.end()) probability = static_cast<float>(it->second);
        }
        return ad.Show(probability, std::move(continuation));
    });
}

void KorvetAdsWrapper::OnAppResume()
{
    if (InterstitialAd* interstitial = Ads::Interstitial()) interstitial->Show(InterstitialShowEvent::BackFromBackground, nullptr);
}

void KorvetAdsWrapper::OnApplicationPause(bool paused)
{
    const Ads* ads = Ads::UnsafeInstance();
    const bool underAdvert = ads && ads->IsFullScreenAdShowing();
    if (paused) {
        // Kept for the resume, by which time the advert may already have closed and could no
        // longer be asked.
        pausedUnderAdvert = underAdvert;
        return;
    }
    // Either end of the pause is enough: an advert that closed before the resume is known from the
    // flag, one still up from the present state.
    const bool advertsOwnPause = pausedUnderAdvert || underAdvert;
    pausedUnderAdvert = false;
    if (!advertsOwnPause) OnAppResume();
}

} // namespace korvet

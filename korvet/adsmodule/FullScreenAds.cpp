/*
 * Runs interstitial and rewarded adverts over their units and keeps the loading screen used by the
 * rewarded ones. An interstitial request passes through a chance or an event count, then the
 * limits on games, days, launches and time, before it reaches the unit. When an interstitial is
 * refused, its close action runs at once, so a caller can continue its flow from there in either
 * case. A refused rewarded request only returns false. The desired-impression events sent here are
 * the ones AdsStats counts.
 */
#include "korvet/adsmodule/FullScreenAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/customevents/ICustomEventLib.h"

#include <limits>

namespace korvet {

namespace {

void Run(const std::function<void()>& action)
{
    // Calling an empty std::function throws, and callers may pass none.
    if (action) action();
}

} // namespace

// ---- InterstitialAd -----------------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::shared_ptr<IInterstitialUnit> interstitialAdUnit, const ICustomEventLib* customEvents,
                               std::shared_ptr<AdsConfig> adsConfig)
    : _interstitialAdUnit(std::move(interstitialAdUnit)),
      _customInterstitialShowEvents(adsConfig->Remote.InterstitialEvents),
      _adsConfig(std::move(adsConfig)),
      _customEvents(customEvents),
      _interstitialLastShowTime(-std::numeric_limits<double>::infinity())
{
}

bool InterstitialAd::Show(InterstitialShowEvent eventName, std::function<void()> onClose)
{
    return Show(_adsConfig->Remote.GetInterstitialProbability(eventName), std::move(onClose));
}

bool InterstitialAd::Show(float probability, std::function<void()> onClose)
{
    if (!IsAllowedToShowInterstitial(probability)) {
        Run(onClose);
        return false;
    }
    // Sent only after the limits have passed, so requests they hold back do not lower the success
    // ratio.
    if (EventManager* hub = EventManager::Instance()) hub->EmitDesiredImpressionInterstitial();
    return ShowInterstitialInternal(std::move(onClose));
}

bool InterstitialAd::Show(const std::string& eventName, std::function<void()> onClose)
{
    // A probability of 1 makes the chance certain, but the limits on games, days, launches and
    // time still apply.
    if (_customInterstitialShowEvents.RegisterEvent(eventName)) return Show(1.0f, std::move(onClose));
    Run(onClose);
    return false;
}

bool InterstitialAd::IsBelowProbability(float probability)
{
    // The draw starts at 0.001, so a probability of 0 never passes, while 1 always does.
    return engine::Random::Range(0.001f, 1.0f) <= probability;
}

bool InterstitialAd::IsAllowedToShowInterstitial(float probability) const
{
    if (!IsBelowProbability(probability)) return false;
    const AdsConfigRemote& remote = _adsConfig->Remote;
    // Without the event library the three figures count as 0, which refuses the advert whenever
    // one of the minimums is above 0.
    const std::int64_t games = _customEvents ? _customEvents->TotalStartGame() : 0;
    const std::int64_t days = _customEvents ? _customEvents->NumDaysSinceInstallation() : 0;
    const std::int64_t launches = _customEvents ? _customEvents->NumSessionsPlayedSinceInstallation() : 0;
    if (games < remote.MinGamesStartedSinceInstall) return false;
    if (days < remote.MinDaysSinceInstall) return false;
    if (launches < remote.MinAppLaunchesSinceInstall) return false;
    // The last show time starts at minus infinity, so the first advert is not held back by the
    // interval. With a minimum of 30 and a show at 100 seconds, a request at 120 is refused and
    // one at 130 passes.
    return engine::Time::RealtimeSinceStartup() - _interstitialLastShowTime >= remote.MinSecondsBetweenInterstitials;
}

bool InterstitialAd::ShowInterstitialInternal(std::function<void()> onClose)
{
    if (!_interstitialAdUnit) {
        Run(onClose);
        return false;
    }
    // The unit runs the close action only when it accepted the show.
    const bool accepted = _interstitialAdUnit->Show([this, onClose] {
        OnAdHidden.Invoke();
        Run(onClose);
    });
    // The lambda holds its own copy of onClose, which leaves this one usable for the refusal.
    if (!accepted) {
        Run(onClose);
        return false;
    }
    // Set only for an accepted show, so a failed attempt does not start the waiting interval.
    _interstitialLastShowTime = engine::Time::RealtimeSinceStartup();
    OnAdShown.Invoke();
    return true;
}

std::string InterstitialAd::AdUnitId() const
{
    return _interstitialAdUnit ? _interstitialAdUnit->AdUnitId() : std::string();
}

// ---- AdsUi --------------------------------------------------------------------------------------

AdsUi::AdsUi(const std::string& templateName)
{
    engine::GameObject* copy = engine::Prefabs::Instantiate(templateName);
    // Without a template the handle stays empty, and showing or hiding the screen then does
    // nothing.
    if (!copy) {
        Logger::LogWarning("AdsUi: no template " + templateName);
        return;
    }
    // Keeps the copy through scene changes; it stays inactive until a rewarded advert asks for it.
    engine::DontDestroyOnLoad(copy);
    copy->SetActive(false);
    _loadingScreen = copy;
}

AdsUi::~AdsUi() = default;   // the copy stays, inactive, as a rebuild leaves it

void AdsUi::ShowLoadingScreen()
{
    if (engine::GameObject* screen = _loadingScreen.Get()) screen->SetActive(true);
}

void AdsUi::HideLoadingScreen()
{
    if (engine::GameObject* screen = _loadingScreen.Get()) screen->SetActive(false);
}

bool AdsUi::IsLoadingScreenShown() const
{
    const engine::GameObject* screen = _loadingScreen.Get();
    return screen && screen->ActiveSelf();
}

// ---- RewardedAd ---------------------------------------------------------------------------------

RewardedAd::RewardedAd(std::shared_ptr<IRewardedUnit> rewardedUnit, std::shared_ptr<AdsUi> adsUi)
    : _rewardedUnit(std::move(rewardedUnit)), _adsUi(std::move(adsUi))
{
}

bool RewardedAd::IsAvailable() const { return _rewardedUnit && _rewardedUnit->IsLoaded(); }

std::string RewardedAd::AdUnitId() const { return _rewardedUnit ? _rewardedUnit->AdUnitId() : std::string(); }

bool RewardedAd::Show(RewardedActions actions)
{
    // Counted before availability is known, so requests that find no advert lower the rewarded
    // success ratio.
    if (EventManager* hub = EventManager::Instance()) hub->EmitDesiredImpressionRewardedVideo();
    // A unit that is not loaded is still asked when there is a loading screen to cover the wait.
    if (!IsAvailable() && !_adsUi) return false;
    if (!_rewardedUnit) return false;
    // The callbacks share ownership of the screen through this copy, so it outlives a change of
    // _adsUi. They hold the wrapper itself as a plain pointer, so it must exist until they have
    // run.
    std::shared_ptr<AdsUi> ui = _adsUi;
    RewardedAdCallbacks callbacks;
    callbacks.OnAdShown = [actions, ui](bool isFast) {
        if (actions.OnAdShown) actions.OnAdShown(isFast);
        if (ui) ui->HideLoadingScreen();
    };
    callbacks.OnRewardUser = actions.OnRewardUser;
    callbacks.OnAdCanceled = actions.OnAdCancelled;
    callbacks.OnAdClosed = [this, actions](bool isFast) {
        if (actions.OnAdClosed) actions.OnAdClosed(isFast);
        OnAdHidden.Invoke();
    };
    // Without a loading screen both fast-ad callbacks stay empty, and OnFastAdFailed is not passed
    // on.
    if (ui) {
        callbacks.OnFastAdFailed = [this, actions, ui] {
            Run(actions.OnFastAdFailed);
            // The screen is taken down here as well as in OnAdShown, because a failed request
            // would otherwise leave it covering the game.
            ui->HideLoadingScreen();
            OnAdHidden.Invoke();
        };
        callbacks.OnFastAdRequested = [ui] { ui->ShowLoadingScreen(); };
    }
    if (!_rewardedUnit->Show(std::move(callbacks))) return false;
    OnAdShown.Invoke();
    return true;
}

} // namespace korvet

#pragma once

#include "korvet/core/events/IEventManager.h"
#include "korvet/core/modules/Module.h"
#include "korvet/core/events/Notification.h"

namespace korvet {

// The library's hub of parameterless notifications: the advertising layer's fifteen ad
// notifications, each counted for the run by a counter subscribed first, and the game's round
// notifications. Counters start at 0 with the object and are never stored. Emits and counters are
// main thread only; subscribing works from any thread. A subscriber that throws is logged and the
// remaining subscribers still run.
class EventManager : public Module<EventManager>, public IEventManager {
public:
    static constexpr const char* ClassName = "EventManager";

    EventManager();

    // ---- Ad notifications ------------------------------------------------------------------------
    Notification OnShowFullScreenBanner;          // an interstitial opened
    Notification OnCloseFullScreenBanner;         // an interstitial closed
    Notification OnRewardedVideoReady;            // a fast-rewarded video finished loading
    Notification OnRewardUser;                    // a rewarded video closed with the reward earned
    Notification OnRewardCancelled;               // a rewarded video closed without the reward
    Notification OnDesiredImpressionInterstitial; // an interstitial show was requested
    Notification OnDesiredImpressionRewardedVideo;
    Notification OnImpressionInterstitial;
    Notification OnImpressionRewardedVideo;
    Notification OnImpressionFastRewardedVideo;
    Notification OnImpressionBanner;
    Notification OnImpressionMrec;
    Notification OnClickInterstitial;
    Notification OnClickBanner;
    Notification OnClickMrec;

    // ---- Run counters, one per ad notification ----------------------------------------------------
    int ShowFullScreenBanner = 0;
    int CloseFullScreenBanner = 0;
    int RewardedVideoReady = 0;
    int RewardUser = 0;
    int RewardCancelled = 0;
    int DesiredImpressionInterstitial = 0;
    int DesiredImpressionRewardedVideo = 0;
    int ImpressionInterstitial = 0;
    int ImpressionRewardedVideo = 0;
    int ImpressionFastRewardedVideo = 0;
    int ImpressionBanner = 0;
    int ImpressionMrec = 0;
    int ClickInterstitial = 0;
    int ClickBanner = 0;
    int ClickMrec = 0;

    int AllRewardedVideoImpressions() const { return ImpressionRewardedVideo + ImpressionFastRewardedVideo; }
    // Impressions only: banner, interstitial, medium rectangle, rewarded and fast-rewarded.
    int SumOfAdsImpressions() const;

    // ---- Game notifications -------------------------------------------------------------------------
    Notification& GameRoundFinished() override { return gameRoundFinished; }
    Notification& GameRoundStarted() override { return gameRoundStarted; }
    Notification& GameEnded() override { return gameEnded; }

    // ---- Emits ---------------------------------------------------------------------------------------
    void EmitShowInterstitial() { OnShowFullScreenBanner.Invoke(); }
    void EmitCloseInterstitial() { OnCloseFullScreenBanner.Invoke(); }
    void EmitRewardedVideoReady() { OnRewardedVideoReady.Invoke(); }
    void EmitRewardUser() { OnRewardUser.Invoke(); }
    void EmitRewardCancelled() { OnRewardCancelled.Invoke(); }
    void EmitDesiredImpressionInterstitial() { OnDesiredImpressionInterstitial.Invoke(); }
    void EmitDesiredImpressionRewardedVideo() { OnDesiredImpressionRewardedVideo.Invoke(); }
    void EmitImpressionInterstitial() { OnImpressionInterstitial.Invoke(); }
    void EmitImpressionRewardedVideo() { OnImpressionRewardedVideo.Invoke(); }
    void EmitImpressionFastRewardedVideo() { OnImpressionFastRewardedVideo.Invoke(); }
    void EmitImpressionBanner() { OnImpressionBanner.Invoke(); }
    void EmitImpressionMrec() { OnImpressionMrec.Invoke(); }
    void EmitClickInterstitial() { OnClickInterstitial.Invoke(); }
    void EmitClickBanner() { OnClickBanner.Invoke(); }
    void EmitClickMrec() { OnClickMrec.Invoke(); }
    void EmitGameRoundStarted() { gameRoundStarted.Invoke(); }
    void EmitGameRoundFinished() override { gameRoundFinished.Invoke(); }
    void EmitGameEnded() { gameEnded.Invoke(); }

private:
    Notification gameRoundFinished;
    Notification gameRoundStarted;
    Notification gameEnded;
};

} // namespace korvet

/*
 * Screen changes, game events and interstitial notices, subscribed to in Start, keep a small
 * picture of what the player is looking at. OnApplicationPause turns that picture into events when
 * the app leaves or returns. The callbacks capture this, so OnDestroy has to remove them.
 */
#include "korvet/analytics/AppFocusTracker.h"

#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/Manager.h"
#include "korvet/core/events/EventManager.h"

namespace korvet::analytics {

namespace {
constexpr const char* Group = "auto_tracker";
}

void AppFocusTracker::Start()
{
    // Seeds the screen from the current value, because the subscription reports only screens shown
    // from now on.
    screen = Analytics::CurrentAppScreen;
    screenToken = Analytics::OnShowScreen().Add([this](AppScreen shown) { screen = shown; });
    gameToken = Analytics::OnGame().Add([this](GameEvent event) { gameEvent = event; });
    if (EventManager* events = EventManager::Instance()) {
        hub = engine::Handle<EventManager>(events);
        shownToken = events->OnImpressionInterstitial.Add([this] { isInterstitialScreen = true; });
        closedToken = events->OnCloseFullScreenBanner.Add([this] { isInterstitialScreen = false; });
    }
}

void AppFocusTracker::OnDestroy()
{
    Analytics::OnShowScreen().Remove(screenToken);
    Analytics::OnGame().Remove(gameToken);
    // The handle yields null once the event manager is gone, and there is then nothing to
    // unsubscribe from.
    if (EventManager* events = hub.Get()) {
        events->OnImpressionInterstitial.Remove(shownToken);
        events->OnCloseFullScreenBanner.Remove(closedToken);
    }
}

void AppFocusTracker::OnApplicationPause(bool paused)
{
    if (!manager) return;
    if (!paused) {
        manager->SendEvent(Group, "kv_app_resume");
        return;
    }
    manager->SendEvent(Group, "kv_app_minimize");
    // With an interstitial up, a last game event of Finish gives "end_game_interstitial" and any
    // other gives "start_game_interstitial".
    const std::string where = !isInterstitialScreen           ? GetAnalyticsName(screen)
                              : gameEvent == GameEvent::Finish ? "end_game_interstitial"
                                                               : "start_game_interstitial";
    manager->SendEvent(Group, "evt_sent_background", {Parameter("screen", where)});
}

} // namespace korvet::analytics

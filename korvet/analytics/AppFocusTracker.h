#pragma once

// Reports the app going to the background and coming back, with the screen it left (or, while an
// interstitial is up, whether it followed a game's end). Carried by "Analytics App Focus Tracker".

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "korvet/analytics/AnalyticsTypes.h"

namespace korvet {
class EventManager;
}

namespace korvet::analytics {

class Manager;

class AppFocusTracker : public engine::Component {
public:
    void InjectDependencies(Manager* given) { manager = given; }
    void Detach() { manager = nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Manager* manager = nullptr;
    AppScreen screen = AppScreen::Game;
    GameEvent gameEvent = GameEvent::Start;
    bool isInterstitialScreen = false;
    engine::EventToken screenToken = 0, gameToken = 0, shownToken = 0, closedToken = 0;
    engine::Handle<EventManager> hub;
};

} // namespace korvet::analytics

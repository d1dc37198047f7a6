#pragma once

// The game's analytics calls over the catalogue: a game's start and win with its mode, the screens
// the player sees, the three theme choices and the footer banner's impressions and clicks. The mode
// of the game on the table is also what the ad units' reports carry: it is set at every deal and
// restore. Each banner impression announced by the event hub is reported once. Main thread.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "korvet/analytics/AnalyticsTypes.h"
#include "korvet/core/modules/Singleton.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace korvet {
class EventManager;
}

namespace solitaire {

class SolitaireAnalytics : public IGameAnalytics, public korvet::Singleton<SolitaireAnalytics> {
public:
    ~SolitaireAnalytics() override;

    void EventGameStart(const std::optional<std::string>& date) override;
    void EventGameWin(int score, int moves, int time, const std::optional<std::string>& date) override;
    void EventScreenChangeGame() override;
    void EventScreenChangeSettings() override;
    void EventScreenChangeGameResult();
    void EventScreenChangeStatistics();
    void EventScreenBlocked();
    void EventScreenDailyChallenge();
    void EventGameBackgroundChange() override;
    void EventCardBackgroundChange() override;
    void EventCardFrontChange() override;
    void UpdateGameMode() override;

    void OnBannerShown();
    void OnBannerClicked();
    void OnMediumRectEndGameShown();
    void OnMediumRectEndGameClicked();
    void SubscribeIntertisttialEvents(korvet::AppScreen screen);
    void UnsubscribeIntertisttialEvents(korvet::AppScreen screen);

    // The current game's mode; Normal1 without a game.
    static korvet::GameMode GetGameMode();
    // A daily-challenge date as "yyyyMMdd" (the digits of its year, month and day).
    static std::string FormatDate(const std::string& date);

    korvet::AppScreen LastScreen = korvet::AppScreen::Game;

private:
    friend class korvet::Singleton<SolitaireAnalytics>;
    SolitaireAnalytics();
    void ShowScreen(korvet::AppScreen screen);
    void SubscribeHub();   // to the event hub of the moment, once per hub

    std::map<korvet::AppScreen, std::function<void()>> SubsClick;
    std::map<korvet::AppScreen, std::function<void()>> SubsShow;
    std::map<korvet::AppScreen, std::pair<engine::EventToken, engine::EventToken>> interstitialTokens;
    engine::Handle<korvet::EventManager> hub;
    engine::EventToken bannerClickToken = 0, bannerShowToken = 0;
};

} // namespace solitaire

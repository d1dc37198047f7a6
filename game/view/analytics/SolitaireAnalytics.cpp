/*
 * Turns game events into analytics reports, stamping most of them with the mode of the game on the
 * table. The constructor prepares one click and one show handler per interstitial screen and
 * attaches the banner handlers to the event hub. Interstitial handlers are attached only while a
 * screen is subscribed. Many entry points first call SubscribeHub, so a hub that appears late or
 * is replaced is picked up on the next such call. The tokens kept here belong to the hub held in
 * the handle and are removed from that one.
 */
#include "game/view/analytics/SolitaireAnalytics.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/settings/SettingsController.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/logging/Logger.h"

#include <cctype>

namespace solitaire {

using korvet::Analytics;
using korvet::AppScreen;
using korvet::GameEvent;

SolitaireAnalytics::SolitaireAnalytics()
{
    // Only these two screens get interstitial handlers; subscribing any other screen does nothing.
    // The mode is read when the handler runs, so a report carries the mode of that moment.
    for (AppScreen screen : {AppScreen::Game, AppScreen::Win}) {
        SubsClick[screen] = [screen] {
            Analytics::Advertisement(korvet::AdvertisementType::Interstitial, korvet::AdvertisementEvent::Click, screen, GetGameMode());
        };
        SubsShow[screen] = [screen] {
            Analytics::Advertisement(korvet::AdvertisementType::Interstitial, korvet::AdvertisementEvent::Show, screen, GetGameMode());
        };
    }
    SubscribeHub();
}

// Takes the handlers off the hub they were added to, which need not be the current one. With that
// hub gone there is nothing to remove.
SolitaireAnalytics::~SolitaireAnalytics()
{
    korvet::EventManager* events = hub.Get();
    if (!events) return;
    events->OnClickBanner.Remove(bannerClickToken);
    events->OnImpressionBanner.Remove(bannerShowToken);
    for (const auto& [screen, tokens] : interstitialTokens) {
        events->OnClickInterstitial.Remove(tokens.first);
        events->OnImpressionInterstitial.Remove(tokens.second);
    }
}

// Does nothing without a hub or when already attached to the current one, so repeated calls never
// double the banner reports.
void SolitaireAnalytics::SubscribeHub()
{
    korvet::EventManager* events = korvet::EventManager::Instance();
    if (!events || hub.Get() == events) return;
    hub = engine::Handle<korvet::EventManager>(events);
    // Tokens from the previous hub mean nothing to the new one. Interstitial subscriptions are not
    // carried over: a screen has to subscribe again after a change of hub.
    interstitialTokens.clear();
    bannerClickToken = events->OnClickBanner.Add([] { Instance().OnBannerClicked(); });
    bannerShowToken = events->OnImpressionBanner.Add([] { Instance().OnBannerShown(); });
}

korvet::GameMode SolitaireAnalytics::GetGameMode()
{
    const GameModel* game = GameController::Instance().GameData();
    if (!game) return korvet::GameMode::Normal1;
    // Converted by number, so the modes of the game settings and those of the analytics must keep
    // the same values.
    return static_cast<korvet::GameMode>(game->gameSettings.GameMode());
}

// Collects digits until a 'T', a space or the eighth digit: yyyy-MM-ddTHH:mm gives yyyyMMdd.
// Nothing is padded, so a month written with one digit yields a shorter result, and a string
// without digits yields an empty one.
std::string SolitaireAnalytics::FormatDate(const std::string& date)
{
    std::string digits;
    for (char c : date) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        else if (c == 'T' || c == ' ') break;   // the time of day is not part of it
        if (digits.size() == 8) break;
    }
    return digits;
}

void SolitaireAnalytics::UpdateGameMode()
{
    SubscribeHub();
    // This stored mode is refreshed only here in this class; the start and win events read the
    // mode afresh and leave it alone.
    Analytics::CurrentGameMode = GetGameMode();
}

// Score, moves and time are zero at the start. The daily challenge report is added only when a
// date is given.
void SolitaireAnalytics::EventGameStart(const std::optional<std::string>& date)
{
    SubscribeHub();
    const korvet::GameMode mode = GetGameMode();
    Analytics::Game(GameEvent::Start, 0, 0, 0);
    Analytics::GameMode(mode, GameEvent::Start, 0, 0, 0);
    if (date) Analytics::DailyChallenge(mode, GameEvent::Start, FormatDate(*date));
}

// A win counts as a finish too: each report goes out first as Finish and then as Win, with the
// same numbers. Dropping either would unbalance the two counts.
void SolitaireAnalytics::EventGameWin(int score, int moves, int time, const std::optional<std::string>& date)
{
    SubscribeHub();
    const korvet::GameMode mode = GetGameMode();
    Analytics::Game(GameEvent::Finish, score, moves, time);
    Analytics::GameMode(mode, GameEvent::Finish, score, moves, time);
    Analytics::Game(GameEvent::Win, score, moves, time);
    Analytics::GameMode(mode, GameEvent::Win, score, moves, time);
    if (date) {
        Analytics::DailyChallenge(mode, GameEvent::Finish, FormatDate(*date));
        Analytics::DailyChallenge(mode, GameEvent::Win, FormatDate(*date));
    }
    korvet::Logger::LogFormat("Analytics EventGameWin: Score: {0}, Moves: {1}, Time: {2}", score, moves, time);
}

void SolitaireAnalytics::ShowScreen(AppScreen screen)
{
    SubscribeHub();
    LastScreen = screen;
    Analytics::ShowScreen(screen);
}

void SolitaireAnalytics::EventScreenChangeGame()
{
    ShowScreen(AppScreen::Game);
    korvet::Logger::Log("EventScreenChangeGame Screen: " + korvet::GetAnalyticsName(AppScreen::Game));
}

void SolitaireAnalytics::EventScreenChangeSettings() { ShowScreen(AppScreen::Settings); }
void SolitaireAnalytics::EventScreenChangeGameResult() { ShowScreen(AppScreen::Win); }
void SolitaireAnalytics::EventScreenChangeStatistics() { ShowScreen(AppScreen::Scoreboard); }
void SolitaireAnalytics::EventScreenBlocked() { ShowScreen(AppScreen::NoMoreMove); }
void SolitaireAnalytics::EventScreenDailyChallenge() { ShowScreen(AppScreen::DC); }

void SolitaireAnalytics::EventGameBackgroundChange()
{
    SubscribeHub();
    Analytics::UseTheme(korvet::ThemeItem::BoardTheme, SettingsController::Instance().SettingsData().BoardThemeID());
}

void SolitaireAnalytics::EventCardBackgroundChange()
{
    Analytics::UseTheme(korvet::ThemeItem::CardBackTheme, SettingsController::Instance().SettingsData().CardBackThemeID());
}

void SolitaireAnalytics::EventCardFrontChange()
{
    Analytics::UseTheme(korvet::ThemeItem::CardFrontTheme, SettingsController::Instance().SettingsData().CardFrontThemeID());
}

void SolitaireAnalytics::OnBannerShown()
{
    Analytics::Advertisement(korvet::AdvertisementType::Banner, korvet::AdvertisementEvent::Show, AppScreen::Game, GetGameMode());
}

void SolitaireAnalytics::OnBannerClicked()
{
    Analytics::Advertisement(korvet::AdvertisementType::Banner, korvet::AdvertisementEvent::Click, AppScreen::Game, GetGameMode());
}

// This class attaches no hub handler for the end-game rectangle, so its show and click are
// reported only when a caller invokes these methods.
void SolitaireAnalytics::OnMediumRectEndGameShown()
{
    Analytics::Advertisement(korvet::AdvertisementType::MediumRect, korvet::AdvertisementEvent::Show, AppScreen::Win, GetGameMode());
}

void SolitaireAnalytics::OnMediumRectEndGameClicked()
{
    Analytics::Advertisement(korvet::AdvertisementType::MediumRect, korvet::AdvertisementEvent::Click, AppScreen::Win, GetGameMode());
}

// A second call for the same screen is ignored, which keeps one report per event. With both
// screens subscribed, one interstitial is reported under each of them, so a screen should be
// unsubscribed when it is left.
void SolitaireAnalytics::SubscribeIntertisttialEvents(AppScreen screen)
{
    SubscribeHub();
    korvet::EventManager* events = hub.Get();
    // The hub is refreshed before this check because a change of hub clears the tokens. Testing
    // with count also keeps the lookup below from inserting an empty handler for an unprepared
    // screen.
    if (!events || !SubsClick.count(screen) || interstitialTokens.count(screen)) return;
    interstitialTokens[screen] = {events->OnClickInterstitial.Add(SubsClick[screen]),
                                  events->OnImpressionInterstitial.Add(SubsShow[screen])};
}

// Uses the held hub without refreshing it, since the tokens are valid only there. If that hub is
// gone the entry stays until SubscribeHub attaches to a new one and clears it.
void SolitaireAnalytics::UnsubscribeIntertisttialEvents(AppScreen screen)
{
    korvet::EventManager* events = hub.Get();
    const auto it = interstitialTokens.find(screen);
    if (!events || it == interstitialTokens.end()) return;
    events->OnClickInterstitial.Remove(it->second.first);
    events->OnImpressionInterstitial.Remove(it->second.second);
    interstitialTokens.erase(it);
}

} // namespace solitaire

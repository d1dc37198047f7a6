// The catalogue's event operations: each builds its parameters in a fixed order, sends its main
// event and then, with the duplicate switch on, the single event whose name carries the values.
#include "korvet/analytics/Analytics.h"

#include "korvet/core/logging/Logger.h"

namespace korvet {

namespace {
using P = analytics::Parameter;
// Widens counts to 64 bits before they become parameter values.
std::int64_t L(int value) { return static_cast<std::int64_t>(value); }
// The spelling used for flag values in user properties; changing it would split the reported
// values into two sets.
const char* Bool(bool value) { return value ? "True" : "False"; }
} // namespace

void Analytics::ShowScreen(AppScreen screen)
{
    // Set before the manager test and before the handlers run, so a later advert report names this
    // screen even if analytics started after it was shown.
    CurrentAppScreen = screen;
    if (ManagerExists()) {
        const std::string name = GetAnalyticsName(screen);
        Send("game", "kv_screen_show", {P("screen", name)});
        // The value sits inside the name here: a screen spelled "shop" would give
        // kv_screen_shop_show.
        SendSingle("game", "kv_screen_" + name + "_show");
    }
    OnShowScreen().Invoke(screen);
}

// Score, moves and time go only into the main event; the single event carries just its name. The
// current game mode is neither read nor changed.
void Analytics::Game(GameEvent gameEvent, int score, int moves, int time)
{
    if (ManagerExists()) {
        const std::string event = GetAnalyticsName(gameEvent);
        Send("game", "kv_game", {P("event", event), P("score", L(score)), P("moves", L(moves)), P("time", L(time))});
        SendSingle("game", "kv_game_" + event);
    }
    // Outside the manager test, so listeners hear of the game event with analytics off too, and
    // after the sends when it is on.
    OnGame().Invoke(gameEvent);
}

// Differs from the overload above in that the extra parameters go only to the event named after
// the game event, while kv_game gets the event and score alone.
void Analytics::Game(GameEvent gameEvent, int score, const std::vector<Parameter>& extraParams)
{
    if (ManagerExists()) {
        const std::string event = GetAnalyticsName(gameEvent);
        Send("game", "kv_game", {P("event", event), P("score", L(score))});
        std::vector<Parameter> single;
        // A start has no score worth repeating, so its named event holds only the extra
        // parameters; for the other events the score comes first.
        if (gameEvent != GameEvent::Start) single.push_back(P("score", L(score)));
        single.insert(single.end(), extraParams.begin(), extraParams.end());
        // Uses Send and not SendSingle, because this event holds parameters that kv_game lacks. It
        // therefore goes out with the duplicate switch off as well.
        Send("game", "kv_game_" + event, single);
    }
    OnGame().Invoke(gameEvent);
}

// Leaves CurrentGameMode as it was, unlike the three-argument overload, so advert reports keep the
// mode set earlier.
void Analytics::GameMode(korvet::GameMode mode, GameEvent gameEvent, int score, int moves, int time)
{
    if (!ManagerExists()) return;
    const std::string modeName = GetAnalyticsName(mode), event = GetAnalyticsName(gameEvent);
    Send("game", "kv_game_mode",
         {P("mode", modeName), P("event", event), P("score", L(score)), P("moves", L(moves)), P("time", L(time))});
    SendSingle("game", "kv_game_" + modeName + "_" + event);
}

void Analytics::GameMode(korvet::GameMode mode, GameEvent gameEvent, int score)
{
    // Recorded ahead of the manager test because SendAdAnalytics reads it later, possibly after a
    // manager has been created.
    CurrentGameMode = mode;
    if (!ManagerExists()) return;
    const std::string modeName = GetAnalyticsName(mode), event = GetAnalyticsName(gameEvent);
    Send("game", "kv_game_mode", {P("mode", modeName), P("event", event), P("score", L(score))});
    SendSingle("game", "kv_game_" + modeName + "_" + event);
}

// Carries no mode and does not touch CurrentGameMode; RoundMode is the variant that does both.
void Analytics::Round(GameEvent gameEvent, int score)
{
    if (!ManagerExists()) return;
    const std::string event = GetAnalyticsName(gameEvent);
    Send("game", "kv_round", {P("event", event), P("score", L(score))});
    SendSingle("game", "kv_round_" + event);
}

void Analytics::RoundMode(korvet::GameMode mode, GameEvent gameEvent, int score)
{
    // As in the three-argument GameMode, the mode is kept even when nothing can be sent.
    CurrentGameMode = mode;
    if (!ManagerExists()) return;
    const std::string modeName = GetAnalyticsName(mode), event = GetAnalyticsName(gameEvent);
    Send("game", "kv_round_mode", {P("mode", modeName), P("event", event), P("score", L(score))});
    SendSingle("game", "kv_round_" + modeName + "_" + event);
}

void Analytics::DailyChallenge(korvet::GameMode mode, GameEvent gameEvent, const std::optional<std::string>& date)
{
    if (!ManagerExists()) return;
    const std::string modeName = GetAnalyticsName(mode), event = GetAnalyticsName(gameEvent);
    // The date travels only as the id parameter and stays out of the single event's name, so the
    // set of names does not grow with each day.
    Send("game", "kv_daily_challenge", {P("mode", modeName), P("event", event), P("id", date)});
    SendSingle("game", "kv_daily_challenge_" + modeName + "_" + event);
}

// A theme choice is a user property and has no main event, so with the duplicate switch off the
// property is all that is reported.
void Analytics::UseTheme(ThemeItem item, const std::string& itemName)
{
    if (!ManagerExists()) return;
    const std::string itemSpelling = GetAnalyticsName(item);
    SetProperty("kv_theme_" + itemSpelling, itemName);
    SendSingle("game", "kv_theme_" + itemSpelling + "_" + itemName);
}

// Numbered themes share the text path: 3 is reported as "3", in the property and at the end of the
// event name.
void Analytics::UseTheme(ThemeItem item, int value) { UseTheme(item, std::to_string(value)); }

void Analytics::InAppPurchase(GameItem item, InAppPurchaseEvent iapEvent)
{
    if (!ManagerExists()) return;
    const std::string itemName = GetAnalyticsName(item), event = GetAnalyticsName(iapEvent);
    Send("iap", "kv_iap", {P("item", itemName), P("event", event)});
    SendSingle("iap", "kv_iap_" + itemName + "_" + event);
}

// Shares the iap group with InAppPurchase, so an ignore rule on that group covers purchases and
// item use alike.
void Analytics::ItemUsed(GameItem item)
{
    if (!ManagerExists()) return;
    const std::string itemName = GetAnalyticsName(item);
    Send("iap", "kv_item_use", {P("item", itemName)});
    SendSingle("iap", "kv_item_use_" + itemName);
}

// The property follows both states, but only switching off has an event; switching on shows up
// just as the property turning to True.
void Analytics::ExtraRoll(bool isEnabled)
{
    if (!ManagerExists()) return;
    SetProperty("kv_extra_roll_enabled", Bool(isEnabled));
    if (!isEnabled) SendSingle("options", "kv_extra_roll_disable");
}

// The three tutorial operations send the same kv_tutorial event and differ in the action and in
// the one detail added: the source here, nothing on finishing, the screen on skipping.
void Analytics::TutorialOpen(TutorialSource source)
{
    if (!ManagerExists()) return;
    const std::string action = GetAnalyticsName(TutorialAction::Open), sourceName = GetAnalyticsName(source);
    Send("tutorial", "kv_tutorial", {P("action", action), P("source", sourceName)});
    SendSingle("tutorial", "kv_tutorial_" + action + "_" + sourceName);
}

void Analytics::TutorialFinish()
{
    if (!ManagerExists()) return;
    const std::string action = GetAnalyticsName(TutorialAction::Finish);
    Send("tutorial", "kv_tutorial", {P("action", action)});
    SendSingle("tutorial", "kv_tutorial_" + action);
}

void Analytics::TutorialSkip(TutorialScreen screen)
{
    if (!ManagerExists()) return;
    const std::string action = GetAnalyticsName(TutorialAction::Skip), screenName = GetAnalyticsName(screen);
    Send("tutorial", "kv_tutorial", {P("action", action), P("screen", screenName)});
    SendSingle("tutorial", "kv_tutorial_" + action + "_" + screenName);
}

// Sends up to three events: the main one with all four values, a single one for type and event,
// and a narrower single one that adds where it happened.
void Analytics::Advertisement(AdvertisementType ads, AdvertisementEvent adsEvent, AppScreen screen, korvet::GameMode mode)
{
    if (!ManagerExists()) return;
    // Rewarded adverts have a group of their own, so the ignore-group filter can treat them apart
    // from the other types.
    const std::string group = ads == AdvertisementType::Rewarded ? "ads_rewarded" : "ads";
    const std::string type = GetAnalyticsName(ads), event = GetAnalyticsName(adsEvent);
    const std::string screenName = GetAnalyticsName(screen), modeName = GetAnalyticsName(mode);
    Send(group, "kv_ads", {P("type", type), P("event", event), P("screen", screenName), P("mode", modeName)});
    SendSingle(group, "kv_ads_" + type + "_" + event);
    // On the game screen the mode tells more than the screen, so the name ends in "_game_" and the
    // mode; elsewhere it ends in the screen and the mode appears only in the main event.
    if (screen == AppScreen::Game) SendSingle(group, "kv_ads_" + type + "_" + event + "_game_" + modeName);
    else SendSingle(group, "kv_ads_" + type + "_" + event + "_" + screenName);
}

// Reads screen and mode at the moment of the report, so ShowScreen and the mode-setting operations
// must have run before it for the values to be current.
void Analytics::SendAdAnalytics(AdvertisementType type, AdvertisementEvent eventType)
{
    Advertisement(type, eventType, CurrentAppScreen, CurrentGameMode);
}

// The answer is kept as a property, and the single event has a fixed name for each outcome.
void Analytics::NotificationPermission(bool granted)
{
    if (!ManagerExists()) return;
    SetProperty("kv_notification_permission", Bool(granted));
    SendSingle("application", granted ? "kv_notification_permission_granted" : "kv_notification_permission_not_granted");
}

// The running number goes into the property only; the event name stays constant, so openings are
// counted under one name.
void Analytics::AppOpenedByNotification(int openNumber)
{
    if (!ManagerExists()) return;
    SetProperty("kv_open_app_by_notification", std::to_string(openNumber));
    SendSingle("application", "kv_app_opened_by_notification");
}

} // namespace korvet

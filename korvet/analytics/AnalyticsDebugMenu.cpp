/*
 * Shows the state of the analytics pipeline as text and drives a test run through a routine. The
 * texts are functions, so they are worked out from the current state when called. The routine
 * starts the services if this page has not done so yet, waits for readiness, checks the providers
 * and then fires the events in one go. Its progress is kept in two members: the status, which
 * changes at each stage, and the initialized flag, which stays set for later runs.
 */
#include "korvet/analytics/AnalyticsDebugMenu.h"

#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/AnalyticsData.h"
#include "korvet/analytics/IProvider.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/customevents/FacebookManager.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"

namespace korvet {

const char* ToString(AnalyticsDebugMenu::Status status)
{
    switch (status) {
    case AnalyticsDebugMenu::Status::None: return "None";
    case AnalyticsDebugMenu::Status::Initializing: return "Initializing";
    case AnalyticsDebugMenu::Status::InitializingError: return "InitializingError";
    case AnalyticsDebugMenu::Status::TestingEvents: return "TestingEvents";
    case AnalyticsDebugMenu::Status::EventError: return "EventError";
    case AnalyticsDebugMenu::Status::Done: return "Done";
    }
    // Reached only by a value outside the enumeration; the switch has no default label, which lets
    // a compiler warn about an enumerator left out.
    return "None";
}

void AnalyticsDebugMenu::BuildPage()
{
    // The callbacks hold a handle and not a bare this pointer, and test it before use: with the
    // page gone, the texts come back empty and the test button does nothing.
    engine::Handle<AnalyticsDebugMenu> self(this);
    AddText("Status", [self] { return self ? self->StatusText() : std::string(); });
    AddText("Testing Status", [self] { return self ? self->TestingStatusText() : std::string(); });
    AddButton("Test Common Events", [self] { if (self) self->StartTest(); }, "StartTest");
    AddButton("Clear Data", [] { ClearData(); }, "ClearData");
    AddLongText("Providers", [] { return ProvidersText(); });
}

std::string AnalyticsDebugMenu::StatusText() const
{
    return Analytics::IsReady() ? DebugColorHelper::Green("Ready") : DebugColorHelper::Yellow("Not Ready");
}

std::string AnalyticsDebugMenu::TestingStatusText() const
{
    return std::string(ToString(status)) + " " +
           (initialized ? DebugColorHelper::Green("Inited") : DebugColorHelper::Yellow("Not Inited"));
}

std::string AnalyticsDebugMenu::ProvidersText()
{
    // The provider list is read only when a manager exists; without one the text is empty.
    if (!Analytics::ManagerExists()) return {};
    std::string text;
    for (const auto& provider : Analytics::GetProviders()) {
        if (!text.empty()) text += "\n";
        text += "<b>" + DebugColorHelper::White(provider->ClassName()) + "</b> " + ModuleStatusHelper::ToStringColored(provider->Status()) +
                " Sent Events <b>" + DebugColorHelper::White(std::to_string(provider->EventsSentCount())) + "</b>";
    }
    return DebugColorHelper::Gray(text);
}

// Nothing is saved: the next save (a new whole minute of play, or quitting) writes the new record.
void AnalyticsDebugMenu::ClearData() { analytics::Data::Set(analytics::Data{}); }

// The routine first waits for the next frame, so the button press returns before any of the work;
// the outcome appears in the status.
void AnalyticsDebugMenu::StartTest() { StartRoutine(TestRoutine()); }

engine::Routine AnalyticsDebugMenu::TestRoutine()
{
    co_await engine::NextFrame{};
    status = Status::Initializing;
    // The flag is set only after the three Initialize calls return. If one throws, it stays false
    // and the next run tries them again; after a success, later runs go straight to the wait.
    if (!initialized) {
        try {
            // In the running game the pipeline and its modules have started: each call then does
            // nothing, and the launch and playtime record is kept.
            if (!Analytics::ManagerExists()) analytics::Data::Set(analytics::Data{});
            // Remote config and Facebook come first because the pipeline is handed both objects.
            RemoteConfigSystem* remote = RemoteConfigSystem::CreateInstance();
            remote->Initialize();
            FacebookManager* facebook = FacebookManager::CreateInstance();
            facebook->Initialize();
            Analytics::Initialize(remote, facebook);
            initialized = true;
        } catch (const std::exception& e) {
            status = Status::InitializingError;
            Logger::LogException(e);
            co_return;
        }
    }
    // There is no time limit: the status stays at Initializing until the pipeline reports ready.
    co_await engine::WaitUntil{[] { return Analytics::IsReady(); }};
    // Ready does not mean that each provider succeeded, so those that did not initialize are
    // checked apart and end the run before any event is fired.
    if (!Analytics::NotInitializedProviders().empty()) {
        status = Status::InitializingError;
        co_return;
    }
    status = Status::TestingEvents;
    // Gives up one frame after the status change, since the events below are fired without a
    // pause.
    co_await engine::NextFrame{};
    try {
        FireAllTestEvents();
        status = Status::Done;
    } catch (const std::exception& e) {
        status = Status::EventError;
        Logger::LogException(e);
    }
}

// Makes 641 calls in one go: 1 item, 420 advertisement, 9 theme, 40 game, 160 game mode, 4
// purchase and 7 screen reports. The value lists are written by hand, so a new enumerator is not
// tested until it is added here.
void AnalyticsDebugMenu::FireAllTestEvents()
{
    constexpr GameItem items[] = {GameItem::RemoveAds};
    constexpr AdvertisementType types[] = {AdvertisementType::Banner, AdvertisementType::Interstitial, AdvertisementType::MediumRect,
                                           AdvertisementType::Rewarded, AdvertisementType::FastRewarded};
    constexpr AdvertisementEvent adEvents[] = {AdvertisementEvent::Click, AdvertisementEvent::Show, AdvertisementEvent::Close};
    constexpr AppScreen screens[] = {AppScreen::Game,       AppScreen::Store, AppScreen::Settings, AppScreen::Scoreboard,
                                     AppScreen::Win,        AppScreen::NoMoreMove, AppScreen::DC};
    constexpr GameMode modes[] = {GameMode::Normal1, GameMode::Normal3, GameMode::Vegas1, GameMode::Vegas3};
    constexpr ThemeItem themes[] = {ThemeItem::BoardTheme, ThemeItem::CardBackTheme, ThemeItem::CardFrontTheme};
    constexpr GameEvent gameEvents[] = {GameEvent::Start, GameEvent::Finish, GameEvent::Win, GameEvent::Lose};
    constexpr InAppPurchaseEvent purchases[] = {InAppPurchaseEvent::Click, InAppPurchaseEvent::Complete, InAppPurchaseEvent::Fail,
                                                InAppPurchaseEvent::Cancel};

    for (GameItem item : items) Analytics::ItemUsed(item);
    // The nested loops multiply: 5 types by 3 events by 7 screens by 4 modes is 420 reports, so
    // one more screen adds 60.
    for (AdvertisementType type : types)
        for (AdvertisementEvent event : adEvents)
            for (AppScreen screen : screens)
                for (GameMode mode : modes) Analytics::Advertisement(type, event, screen, mode);
    for (ThemeItem theme : themes)
        for (int value = 0; value < 3; ++value) Analytics::UseTheme(theme, value);
    // Scores run from 0 to 90 in steps of 10, ten for each event.
    for (GameEvent event : gameEvents)
        for (int score = 0; score < 100; score += 10) Analytics::Game(event, score, std::vector<analytics::Parameter>{});
    for (GameMode mode : modes)
        for (GameEvent event : gameEvents)
            for (int score = 0; score < 100; score += 10) Analytics::GameMode(mode, event, score);
    for (GameItem item : items)
        for (InAppPurchaseEvent event : purchases) Analytics::InAppPurchase(item, event);
    for (AppScreen screen : screens) Analytics::ShowScreen(screen);
}

} // namespace korvet

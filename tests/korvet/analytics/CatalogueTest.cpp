/*
 * Checks the exact lines a provider receives for the public analytics operations: their group,
 * names, parameters and order. A table drives one operation per row through a pipeline built anew
 * for that row, and the remaining tests cover the current screen and mode and the groups ignored
 * by remote configuration. The screen and mode are static state of Analytics, so operations made
 * earlier in a test affect what later ones report.
 */
#include "korvet/analytics/Analytics.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

#include <functional>

namespace korvet::testing {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class AnalyticsCatalogue : public AnalyticsTest {};

// One row of the table: a label for failure messages, the operation to run, and the full list of
// lines it must produce.
struct CatalogueCase {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> expected;   // what the provider receives, in order
};

// An advertisement gives three events: one with parameters, one named by type and event, and one
// that adds the screen. The mode joins the last name for the game screen, as in
// kv_ads_rewarded_show_game_vegas_3, but not for settings or win. Rewarded ads go to the group
// ads_rewarded, while fast rewarded ones go to ads. A screen value outside the list, such as 9, is
// reported by its number.
TEST_F(AnalyticsCatalogue, EachOperationSendsItsGroupNamesAndParametersInOrder)
{
    const CatalogueCase cases[] = {
        {"rewarded ad on the settings screen",
         [] { Analytics::Advertisement(AdvertisementType::Rewarded, AdvertisementEvent::Show, AppScreen::Settings, GameMode::Vegas3); },
         {R"(event ads_rewarded kv_ads type="rewarded",event="show",screen="settings",mode="vegas_3")",
          "event ads_rewarded kv_ads_rewarded_show", "event ads_rewarded kv_ads_rewarded_show_settings"}},
        {"rewarded ad on the game screen",
         [] { Analytics::Advertisement(AdvertisementType::Rewarded, AdvertisementEvent::Show, AppScreen::Game, GameMode::Vegas3); },
         {R"(event ads_rewarded kv_ads type="rewarded",event="show",screen="game",mode="vegas_3")",
          "event ads_rewarded kv_ads_rewarded_show", "event ads_rewarded kv_ads_rewarded_show_game_vegas_3"}},
        {"fast rewarded ad",
         [] { Analytics::Advertisement(AdvertisementType::FastRewarded, AdvertisementEvent::Close, AppScreen::Win, GameMode::Normal1); },
         {R"(event ads kv_ads type="fast_rewarded",event="close",screen="win",mode="normal_1")",
          "event ads kv_ads_fast_rewarded_close", "event ads kv_ads_fast_rewarded_close_win"}},
        {"card back theme",
         [] { Analytics::UseTheme(ThemeItem::CardBackTheme, 12); },
         {"property kv_theme_card_back_theme=12", "event game kv_theme_card_back_theme_12"}},
        {"blocked-game screen",
         [] { Analytics::ShowScreen(AppScreen::NoMoreMove); },
         {R"(event game kv_screen_show screen="no_nore_move")", "event game kv_screen_no_nore_move_show"}},
        {"screen outside the list", [] { Analytics::ShowScreen(static_cast<AppScreen>(9)); },
         {R"(event game kv_screen_show screen="9")", "event game kv_screen_9_show"}},
        {"extra roll on", [] { Analytics::ExtraRoll(true); }, {"property kv_extra_roll_enabled=True"}},
        {"extra roll off", [] { Analytics::ExtraRoll(false); },
         {"property kv_extra_roll_enabled=False", "event options kv_extra_roll_disable"}},
        {"game win", [] { Analytics::Game(GameEvent::Win, 120, 33, 95); },
         {R"(event game kv_game event="win",score=120,moves=33,time=95)", "event game kv_game_win"}},
        {"game with extra parameters, finish",
         [] { Analytics::Game(GameEvent::Finish, 10, {analytics::Parameter("x", "y")}); },
         {R"(event game kv_game event="finish",score=10)", R"(event game kv_game_finish score=10,x="y")"}},
        {"game with extra parameters, start", [] { Analytics::Game(GameEvent::Start, 10, {}); },
         {R"(event game kv_game event="start",score=10)", "event game kv_game_start"}},
        {"game mode", [] { Analytics::GameMode(GameMode::Normal3, GameEvent::Finish, 5, 6, 7); },
         {R"(event game kv_game_mode mode="normal_3",event="finish",score=5,moves=6,time=7)", "event game kv_game_normal_3_finish"}},
        {"daily challenge", [] { Analytics::DailyChallenge(GameMode::Vegas1, GameEvent::Start, std::string("20240131")); },
         {R"(event game kv_daily_challenge mode="vegas_1",event="start",id="20240131")", "event game kv_daily_challenge_vegas_1_start"}},
        {"round", [] { Analytics::Round(GameEvent::Lose, 3); }, {R"(event game kv_round event="lose",score=3)", "event game kv_round_lose"}},
        {"purchase", [] { Analytics::InAppPurchase(GameItem::RemoveAds, InAppPurchaseEvent::Cancel); },
         {R"(event iap kv_iap item="remove_ads",event="cancel")", "event iap kv_iap_remove_ads_cancel"}},
        {"item used", [] { Analytics::ItemUsed(GameItem::RemoveAds); },
         {R"(event iap kv_item_use item="remove_ads")", "event iap kv_item_use_remove_ads"}},
        {"tutorial open", [] { Analytics::TutorialOpen(TutorialSource::FirstOpen); },
         {R"(event tutorial kv_tutorial action="open",source="first_open")", "event tutorial kv_tutorial_open_first_open"}},
        {"tutorial finish", [] { Analytics::TutorialFinish(); },
         {R"(event tutorial kv_tutorial action="finish")", "event tutorial kv_tutorial_finish"}},
        {"tutorial skip", [] { Analytics::TutorialSkip(TutorialScreen::Screen2); },
         {R"(event tutorial kv_tutorial action="skip",screen="screen_2")", "event tutorial kv_tutorial_skip_screen_2"}},
        {"notification permission", [] { Analytics::NotificationPermission(false); },
         {"property kv_notification_permission=False", "event application kv_notification_permission_not_granted"}},
        {"opened by notification", [] { Analytics::AppOpenedByNotification(4); },
         {"property kv_open_app_by_notification=4", "event application kv_app_opened_by_notification"}},
    };
    for (const CatalogueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous row's manager has to go first, because initializing while one exists keeps
        // the old providers and the new recorder would stay empty.
        Analytics::ResetForTests();
        // The reference points into the fixture's recorder member, so it holds only until the next
        // StartWithRecorder call replaces that recorder.
        RecordingProvider& provider = StartWithRecorder();
        c.call();
        // Compares whole vectors, so a missing, extra or reordered line fails the row.
        EXPECT_EQ(provider.lines, c.expected);
    }
}

// SendAdAnalytics takes no screen or mode, so both must come from the static state set just before
// the call.
TEST_F(AnalyticsCatalogue, AdUnitsReportWithTheCurrentScreenAndMode)
{
    RecordingProvider& provider = StartWithRecorder();
    Analytics::ShowScreen(AppScreen::Settings);
    Analytics::CurrentGameMode = GameMode::Vegas1;
    // Drops the lines ShowScreen wrote, so that index 0 is the first advertisement event.
    provider.lines.clear();
    Analytics::SendAdAnalytics(AdvertisementType::Interstitial, AdvertisementEvent::Show);
    // A fatal check, because the next line indexes the vector and must not run when it is empty.
    ASSERT_EQ(provider.lines.size(), 3u);
    EXPECT_EQ(provider.lines[0], R"(event ads kv_ads type="interstitial",event="show",screen="settings",mode="vegas_1")");
}

// No pipeline is started here, so the mode has to be stored without depending on a manager being
// present.
TEST_F(AnalyticsCatalogue, TheThreeArgumentModeOperationsSetTheCurrentModeEvenWithoutAManager)
{
    Analytics::GameMode(GameMode::Vegas3, GameEvent::Start, 0);
    EXPECT_EQ(Analytics::CurrentGameMode, GameMode::Vegas3);
    Analytics::RoundMode(GameMode::Normal3, GameEvent::Start, 0);
    EXPECT_EQ(Analytics::CurrentGameMode, GameMode::Normal3);
    // The overload with moves and time leaves the current mode alone: Vegas1 is passed, yet
    // Normal3 from the RoundMode call remains.
    Analytics::GameMode(GameMode::Vegas1, GameEvent::Start, 0, 0, 0);
    EXPECT_EQ(Analytics::CurrentGameMode, GameMode::Normal3);
}

// The configuration arrives only after the pipeline has started, which lets one test see both the
// open phase and the filtered one.
TEST_F(AnalyticsCatalogue, AnIgnoredGroupKeepsItsPropertiesButDropsItsEvents)
{
    RemoteConfigSystemFake remote;
    RecordingProvider& provider = StartWithRecorder(true, &remote);
    Analytics::ShowScreen(AppScreen::Game);
    EXPECT_EQ(provider.lines.size(), 2u) << "events before the configuration is ready pass";
    // Group names are matched with regard to letter case: "game" blocks the group game, while
    // "Ads" has no effect on the group ads.
    remote.Initialize(RemoteConfigSystemFake::Values{{"analytics_config", R"({"IgnoreGroups":["game","Ads"]})"}});
    provider.lines.clear();
    Analytics::UseTheme(ThemeItem::BoardTheme, 2);
    Analytics::ShowScreen(AppScreen::Game);
    Analytics::Advertisement(AdvertisementType::Banner, AdvertisementEvent::Click, AppScreen::Game, GameMode::Normal1);
    // Uses at() because the size is checked only on the next line; on an empty list it throws
    // instead of reading out of bounds.
    EXPECT_EQ(provider.lines.at(0), "property kv_theme_board_theme=2");
    // Unfiltered, the three calls would give seven lines: two for the theme, two for the screen
    // and three for the advertisement. Ignoring game removes the theme's event and both screen
    // events, which leaves the property and three advertisement events, four in all.
    ASSERT_EQ(provider.lines.size(), 4u) << "\"Ads\" does not ignore \"ads\"";
    EXPECT_EQ(provider.lines.at(1), R"(event ads kv_ads type="banner",event="click",screen="game",mode="normal_1")");
}

} // namespace
} // namespace korvet::testing

/*
 * Sends game, screen, theme and banner events through the analytics singleton and compares the
 * text lines that a recording provider receives. The fixture rebuilds the shared singletons around
 * each test, with consent settled before the provider is attached. Tests that depend on the mode
 * first put a game with the wanted rules on the table, because the reported mode comes from that
 * game and not from the event call. The recorded lines are cleared between preparation and the
 * event under test, so line counts and positions refer to that event alone.
 */
#include "game/view/analytics/SolitaireAnalytics.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/settings/SettingsController.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "tests/game/flow/FlowFakes.h"
#include "tests/game/support/FittingHistory.h"
#include "tests/korvet/analytics/AnalyticsTestSupport.h"

namespace solitaire::testing {
namespace {

using korvet::testing::RecordingProvider;

// The analytics objects are singletons that outlive a test, so they are reset on both sides:
// before, against leftovers of other tests, and after, so that nothing leaks onward.
class GameAnalytics : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        korvet::Analytics::ResetForTests();
        SolitaireAnalytics::ResetForTests();
        // The country has to be set before the consent manager initializes in the next statement,
        // since the answer is settled there.
        korvet::Native::SetCountryCodeSetting("US");   // consent given at once
        korvet::ConsentManager::CreateInstance()->Initialize();
        korvet::Analytics::InitializeWithProviders(nullptr, {provider});
        // Code that finds IGameAnalytics through the locator now reaches the same instance the
        // tests call directly.
        korvet::ServiceLocator<IGameAnalytics>::SetInstance(&SolitaireAnalytics::Instance());
    }
    void TearDown() override
    {
        // The locator lets go of the analytics instance before that instance is reset; the base
        // fixture, set up first, is taken down last.
        korvet::ServiceLocator<IGameAnalytics>::ResetForTests();
        SolitaireAnalytics::ResetForTests();
        korvet::Analytics::ResetForTests();
        korvet::ConsentManager::ResetForTests();
        FlowTest::TearDown();
    }
    // A game of those rules on the table.
    void Deal(bool draw3, bool vegas)
    {
        LayOut(GameController::Instance(), WonTable, {draw3, vegas});
        // Tests below read lines by position, so anything left from the deal would shift every
        // index.
        provider->lines.clear();   // the deal's theme reports
    }

    // Shared between the fixture and the analytics list, so the lines stay readable here; each
    // test gets a new fixture and so an empty recorder.
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
};

TEST_F(GameAnalytics, AWonGameSendsFinishThenWinEachWithItsModeVariant)
{
    Deal(true, false);
    // Score, moves and time are three different numbers, so a swapped pair would show up in the
    // expected text.
    SolitaireAnalytics::Instance().EventGameWin(1234, 101, 187, std::nullopt);
    // Eight lines in a fixed order: finish takes the first four and win the last four. Each four
    // are the event with its values, its flat name, the mode event with the same values, and the
    // flat name with the mode in it.
    EXPECT_EQ(provider->lines, (std::vector<std::string>{
                                   R"(event game kv_game event="finish",score=1234,moves=101,time=187)",
                                   "event game kv_game_finish",
                                   R"(event game kv_game_mode mode="normal_3",event="finish",score=1234,moves=101,time=187)",
                                   "event game kv_game_normal_3_finish",
                                   R"(event game kv_game event="win",score=1234,moves=101,time=187)",
                                   "event game kv_game_win",
                                   R"(event game kv_game_mode mode="normal_3",event="win",score=1234,moves=101,time=187)",
                                   "event game kv_game_normal_3_win",
                               }));
}

TEST_F(GameAnalytics, TheModeFollowsTheGameOnTheTable)
{
    struct ModeCase {
        bool draw3, vegas;
        const char* mode;
    };
    // All four pairings of the two rules: vegas picks the word and draw3 the digit, so draw3
    // without vegas reads normal_3.
    for (const ModeCase c : {ModeCase{false, false, "normal_1"}, ModeCase{true, false, "normal_3"}, ModeCase{false, true, "vegas_1"},
                             ModeCase{true, true, "vegas_3"}}) {
        SCOPED_TRACE(c.mode);
        Deal(c.draw3, c.vegas);
        provider->lines.clear();
        SolitaireAnalytics::Instance().EventGameStart(std::nullopt);
        // A game without a date gives four lines, and the mode event is the third, at index 2. A
        // start reports zero for score, moves and time.
        ASSERT_EQ(provider->lines.size(), 4u);
        EXPECT_EQ(provider->lines[2], std::string(R"(event game kv_game_mode mode=")") + c.mode + R"(",event="start",score=0,moves=0,time=0)");
        // The ad units' reports carry the mode of the game dealt.
        EXPECT_EQ(korvet::GetAnalyticsName(korvet::Analytics::CurrentGameMode), c.mode);
    }
}

TEST_F(GameAnalytics, ADatedGameAddsTheDailyChallengeEventsWithItsDayAsEightDigits)
{
    Deal(false, true);
    SolitaireAnalytics::Instance().EventGameStart(std::string("2024-01-31"));
    // The four lines of a plain start come first, then two for the daily challenge, so its event
    // with values sits at index 4. The id is the date without its dashes.
    ASSERT_EQ(provider->lines.size(), 6u);
    EXPECT_EQ(provider->lines[4], R"(event game kv_daily_challenge mode="vegas_1",event="start",id="20240131")");
    provider->lines.clear();
    SolitaireAnalytics::Instance().EventGameWin(5, 6, 7, std::string("2024-01-31"));
    // A plain win already takes eight lines, 0 to 7. The daily finish follows at 8 and 9 and the
    // daily win at 10 and 11, after both plain groups and not between them.
    ASSERT_EQ(provider->lines.size(), 12u);
    EXPECT_EQ(provider->lines[8], R"(event game kv_daily_challenge mode="vegas_1",event="finish",id="20240131")");
    EXPECT_EQ(provider->lines[10], R"(event game kv_daily_challenge mode="vegas_1",event="win",id="20240131")");
}

TEST_F(GameAnalytics, EachBannerImpressionOnTheHubIsReportedOnceWithTheGamesMode)
{
    korvet::EventManager& hub = *korvet::EventManager::CreateInstance();
    Deal(true, true);
    // Sets the screen that the banner lines must name; its own report is cleared before the banner
    // events are emitted.
    SolitaireAnalytics::Instance().EventScreenChangeGame();
    provider->lines.clear();
    hub.EmitImpressionBanner();
    hub.EmitClickBanner();
    // Comparing the whole list also catches a second report of the same impression: one show and
    // one click may give three lines each and no more.
    EXPECT_EQ(provider->lines, (std::vector<std::string>{
                                   R"(event ads kv_ads type="banner",event="show",screen="game",mode="vegas_3")",
                                   "event ads kv_ads_banner_show", "event ads kv_ads_banner_show_game_vegas_3",
                                   R"(event ads kv_ads type="banner",event="click",screen="game",mode="vegas_3")",
                                   "event ads kv_ads_banner_click", "event ads kv_ads_banner_click_game_vegas_3",
                               }));
}

TEST_F(GameAnalytics, ThemesAndScreensReportTheSettingsAndTheScreenSeen)
{
    SettingsModel& settings = SettingsController::Instance().SettingsData();
    settings.SetBoardThemeID(3);
    SettingsController::Instance().SentThemeAnalytics();
    SolitaireAnalytics::Instance().EventScreenChangeSettings();
    EXPECT_EQ(SolitaireAnalytics::Instance().LastScreen, korvet::AppScreen::Settings);
    // Three themes with two lines each fill 0 to 5, and the settings screen adds 6 and 7.
    ASSERT_EQ(provider->lines.size(), 8u);
    EXPECT_EQ(provider->lines[0], "property kv_theme_board_theme=3");
    EXPECT_EQ(provider->lines[1], "event game kv_theme_board_theme_3");
    // Only the board theme was set here, so for the card back and front just the start of the line
    // is checked; rfind with position 0 matches at the beginning or not at all.
    EXPECT_EQ(provider->lines[2].rfind("property kv_theme_card_back_theme=", 0), 0u);
    EXPECT_EQ(provider->lines[4].rfind("property kv_theme_card_front_theme=", 0), 0u);
    EXPECT_EQ(provider->lines[6], R"(event game kv_screen_show screen="settings")");
}

} // namespace
} // namespace solitaire::testing

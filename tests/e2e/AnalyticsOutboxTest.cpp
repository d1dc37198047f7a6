// The analytics outbox of a whole program run: a near-won game is won and a new one dealt, with
// the library's real analytics, remote-configuration and social modules; then the same run for a
// player who accepted the terms but gave no consent.

#include "tests/e2e/PlaySession.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/view/popups/EndGamePopup.h"
#include "engine/ui/Button.h"
#include "engine/input/Keyboard.h"
#include "korvet/analytics/AnalyticsDebugMenu.h"
#include "korvet/analytics/AnalyticsModuleBindings.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "engine/ui/Text.h"
#include "korvet/customevents/CustomEventModuleBindings.h"
#include "korvet/native/Native.h"
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

namespace solitaire::e2e {
namespace {

using engine::Vector2;

// The figures of the won game, read from the game itself and compared later with what analytics
// reported. The -1 defaults mean "not read yet", so a score above 0 also proves that the winning
// step ran.
struct WonGame {
    int score = -1, moves = -1, seconds = -1;
};

// The outbox's lines as "call name {parameters}" ("setUserProperty name=value" for properties).
std::vector<std::string> OutboxLines(const std::filesystem::path& dataDir)
{
    std::vector<std::string> lines;
    std::ifstream in(dataDir / "outbox" / "analytics.jsonl");
    for (std::string text; std::getline(in, text);) {
        // This parse throws on a malformed line, so a damaged outbox fails the test instead of
        // losing a line silently.
        const nlohmann::json line = nlohmann::json::parse(text);
        const std::string call = line.value("call", "");
        if (call == "logEvent") {
            std::string entry = "event " + line.value("name", "");
            // Parameters keep the order of the array, and dump() leaves quotes around strings but
            // not numbers: a value "win" becomes event="win", a value 0 becomes score=0. The
            // expected texts below must follow both the order and the quoting.
            for (const auto& p : line["parameters"]) entry += " " + p["name"].get<std::string>() + "=" + p["value"].dump();
            lines.push_back(entry);
        } else if (call == "setUserProperty") {
            lines.push_back("property " + line.value("name", "") + "=" + line.value("value", ""));
        } else {
            // Any other call is kept as its bare name, which is how the no-consent test can look
            // for "setUserId".
            lines.push_back(call);
        }
    }
    return lines;
}

// The social SDK's app events, by name.
std::vector<std::string> SocialEvents(const std::filesystem::path& dataDir)
{
    std::vector<std::string> names;
    std::ifstream in(dataDir / "outbox" / "social.jsonl");
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text);
        if (line.value("call", "") == "logAppEvent") names.push_back(line.value("name", ""));
    }
    return names;
}

// Whether `wanted` appear in `lines` in this order (other lines may come between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted, std::string& missing)
{
    // `at` only moves forward, and it steps past each match so that one line cannot serve two
    // wanted entries. With lines a, b, a, the wanted a, a match at 0 and 2, while b, b fails with
    // `missing` set to b. On success `missing` is left untouched.
    std::size_t at = 0;
    for (const std::string& want : wanted) {
        while (at < lines.size() && lines[at] != want) ++at;
        if (at == lines.size()) {
            missing = want;
            return false;
        }
        ++at;
    }
    return true;
}

// Wins the near-won game, reads its figures and starts a new one from the end popup.
void WinAndDealAgain(PlaySession& play, const std::shared_ptr<WonGame>& won)
{
    // Only queues steps; the caller must still call Run, and `won` is filled in during that run.
    // The session has to start from the near-won saved game, since the one card tapped here is
    // expected to lead to the win.
    play.Settle();
    play.Tap([] { return PlaySession::CardOnScreen(Suit::Hearts, 6); });
    play.Then("the end popup opens", [won] {
        if (!PlaySession::EndPopup()) return false;
        GameController& game = GameController::Instance();
        // Read while the end popup is up, before the new deal starts the figures again from zero.
        // The time is cut to whole seconds, as in 83.9 to 83, to compare with the whole number in
        // the event.
        won->score = game.Score().ScoreData().Value();
        won->moves = game.Commands().MoveData().MoveCount();
        won->seconds = static_cast<int>(std::trunc(game.Time().TimeData().GameTime()));
        return true;
    }, 4000);
    play.Settle();
    play.Tap([] {
        // The popup is looked up when the position is asked for, because it does not exist while
        // the steps are being queued.
        EndGamePopup* popup = PlaySession::EndPopup();
        return popup && popup->newGameButton ? PlaySession::ButtonOnScreen(*popup->newGameButton) : Vector2{};
    });
    play.Then("a new deal", [] {
        GameModel* game = PlaySession::Game();
        // A fresh deal is recognised by two signs together: the game is no longer won, and the
        // seventh pile holds its full seven cards.
        return game && !game->IsWon && game->GetStack(StackType::S7).Count() == 7;
    }, 600);
    // The new game's start events are expected in the outbox too, so the run goes on for a while
    // after the deal.
    play.Frames(30);
}

// Each test here calls this before it builds its PlaySession, so that the bindings are in place
// when the program starts.
void InstallLibraryModules()
{
    korvet::Native::SetCountryCodeSetting("US");
    korvet::RemoteConfigModuleBindings::Install();
    korvet::CustomEventModuleBindings::Install();
    korvet::AnalyticsModuleBindings::Install();
}

TEST(AnalyticsOutbox, AWonGameAndTheNextDealArriveInOrderWithTheLaunchAndTheThemes)
{
    InstallLibraryModules();
    PlaySetup setup;
    setup.savedGame = NearWinRecord();
    PlaySession play("analytics_outbox", std::move(setup));
    auto won = std::make_shared<WonGame>();
    WinAndDealAgain(play, won);
    ASSERT_EQ(play.Run(), 0);
    ASSERT_TRUE(play.Failure().empty()) << play.Failure();
    // Without this check, figures that were never read would go into the expected texts as -1.
    ASSERT_GT(won->score, 0);

    const std::vector<std::string> lines = OutboxLines(play.DataDir());
    // Starts with a space because it is appended to an event's text. A score of 520 in 98 moves
    // and 210 seconds gives " score=520 moves=98 time=210".
    const std::string figures = " score=" + std::to_string(won->score) + " moves=" + std::to_string(won->moves) +
                                " time=" + std::to_string(won->seconds);
    // Each game event is expected four times over: with parameters, as a flat name, with the mode,
    // and as a flat name with the mode. The finish comes before the win, and the next deal's start
    // carries zeros instead of the won figures. Other lines may stand between these.
    const std::vector<std::string> expected{
        R"(event kv_screen_show screen="game")",
        "event kv_screen_game_show",
        R"(event kv_game event="finish")" + figures,
        "event kv_game_finish",
        R"(event kv_game_mode mode="normal_1" event="finish")" + figures,
        "event kv_game_normal_1_finish",
        R"(event kv_game event="win")" + figures,
        "event kv_game_win",
        R"(event kv_game_mode mode="normal_1" event="win")" + figures,
        "event kv_game_normal_1_win",
        R"(event kv_game event="start" score=0 moves=0 time=0)",
        "event kv_game_start",
        R"(event kv_game_mode mode="normal_1" event="start" score=0 moves=0 time=0)",
        "event kv_game_normal_1_start",
    };
    std::string missing;
    EXPECT_TRUE(InOrder(lines, expected, missing)) << "missing or out of order: " << missing;
    // The whole outbox is joined only to be printed when one of the checks below fails.
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // These two lines are checked for presence only, not for their place among the others.
    for (const std::string& line : {std::string(R"(event kv_app_launch internet="wifi" number=1)"), std::string("event kv_app_session_1")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << " in\n" << all;
    // Only the start of the line is compared, so any theme value is accepted as long as the
    // property was sent.
    for (const char* theme : {"kv_theme_board_theme=", "kv_theme_card_back_theme=", "kv_theme_card_front_theme="}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [theme](const std::string& l) { return l.rfind(std::string("property ") + theme, 0) == 0; }))
            << theme << " in\n" << all;
    }
    const std::vector<std::string> social = SocialEvents(play.DataDir());
    EXPECT_NE(std::find(social.begin(), social.end(), "kv_game_normal_1_win"), social.end()) << "the social SDK's copy";
}

TEST(AnalyticsOutbox, APlayerWhoGaveNoConsentSendsNoEventOrProperty)
{
    InstallLibraryModules();
    PlaySetup setup;
    setup.savedGame = NearWinRecord();
    setup.records = {{"ccpa", R"({"ConsentGiven":false})"}};   // terms accepted, consent withdrawn
    PlaySession play("analytics_outbox_no_consent", std::move(setup));
    auto won = std::make_shared<WonGame>();
    WinAndDealAgain(play, won);
    ASSERT_EQ(play.Run(), 0);
    ASSERT_TRUE(play.Failure().empty()) << play.Failure();
    // Shows that the game really was won. Without it, the checks for absent events below would
    // also pass on a run in which nothing happened.
    ASSERT_GT(won->score, 0);
    EXPECT_TRUE(SocialEvents(play.DataDir()).empty());
    // Calls of other kinds may still appear in the outbox; only events, properties and the user id
    // are ruled out. rfind with position 0 tests just the start of the line.
    for (const std::string& line : OutboxLines(play.DataDir())) {
        EXPECT_EQ(line.rfind("event ", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("property ", 0), std::string::npos) << line;
        EXPECT_NE(line, "setUserId") << line;
    }
}

// The "Analytics" page of the debug menu in the running program: its test run fires the catalogue.
class AnalyticsPageScreen : public ::testing::TestWithParam<bool> {};

TEST_P(AnalyticsPageScreen, ThePageOpensAndItsTestRunEndsDone)
{
    const bool portrait = GetParam();
    InstallLibraryModules();
    // Set before the session is built, as the steps below need the debug menu.
    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    PlaySession play(portrait ? "analytics_page_portrait" : "analytics_page_landscape", {portrait});
    // Rewritten at each look at the page, so the last status can be read after Run, when the page
    // itself need not exist any more.
    auto status = std::make_shared<std::string>();
    // Looks the page up afresh for each use instead of keeping a pointer. Gives null when there is
    // no menu or when another kind of page is selected.
    const auto page = [] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        return menu ? dynamic_cast<korvet::AnalyticsDebugMenu*>(menu->SelectedPage()) : nullptr;
    };
    play.Settle();
    play.OpenDebugMenu();
    play.ShowDebugPage("Analytics");
    play.Frames(3);
    // Returning true straight after StartTest ends the step, so the test run is started once.
    play.Then("press Test Common Events", [page] {
        if (!page()) return false;
        page()->StartTest();
        return true;
    }, 5);
    play.Then("the test run ends", [page, status] {
        korvet::AnalyticsDebugMenu* shown = page();
        if (!shown) return false;
        *status = korvet::ToString(shown->CurrentStatus());
        // The error states end the wait as well, so a failed test run is reported by its status
        // name in the check for "Done" and not as a time-out.
        return shown->CurrentStatus() == korvet::AnalyticsDebugMenu::Status::Done ||
               shown->CurrentStatus() == korvet::AnalyticsDebugMenu::Status::InitializingError ||
               shown->CurrentStatus() == korvet::AnalyticsDebugMenu::Status::EventError;
    }, 1200);
    play.Frames(3);
    play.Shot("analytics_page.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    EXPECT_TRUE(play.Finished()) << play.Failure();
    EXPECT_EQ(*status, "Done");
    EXPECT_TRUE(play.LoadShot("analytics_page.png").has_value());
}

INSTANTIATE_TEST_SUITE_P(Screens, AnalyticsPageScreen, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Portrait" : "Landscape"); });

} // namespace
} // namespace solitaire::e2e

// The ads module in the real program, driven by pointer input over the simulated SDK: the footer
// banner once the module is ready, the new-game popup hiding it and showing the medium rectangle
// beneath, the cancel bringing it back; the magic move behind a rewarded advert (its countdown and
// reward, or the notice after an early close); the interstitial before a result, paced; the GDPR
// ban in play and from stored answers; damaged advert records set aside. Screenshots of each step;
// the "ads" and "analytics" outboxes keep the calls in order.

#include "tests/e2e/PlaySession.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemLanguage.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/controller/GameTexts.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/settings/SettingsController.h"
#include "game/view/popups/CaliforniaPopups.h"
#include "game/view/popups/EndGamePopup.h"
#include "game/view/popups/SettingsPopup.h"
#include "game/view/popups/SmallPopups.h"
#include "game/view/screens/UserAgreementScreenView.h"
#include "game/view/ui/HUDManager.h"
#include "game/view/ui/UIManager.h"
#include "korvet/ads/AdsReporting.h"
#include "korvet/adsmodule/Ads.h"
#include "korvet/adsmodule/AdsModuleBinding.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/analytics/AnalyticsModuleBindings.h"
#include "korvet/core/crypto/Base64.h"
#include "korvet/customevents/CustomEventModuleBindings.h"
#include "korvet/debugmenu/EditorUiDialog.h"
#include "korvet/playerdata/bindings/PlayerDataModuleBindings.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsSimulator.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace solitaire::e2e {
namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using korvet::Ads;
using sdk::ads::AdOverlay;
using sdk::ads::Simulator;

// The answer of the locating helpers when their target does not exist: a point left of and below
// zero, so outside the screen.
const Vector2 Nowhere{-1.0f, -1.0f};

// The topmost popup if it is a T. Null covers three cases alike: no UI yet, no popup open, or a
// popup of another type on top.
template <class T>
T* Top()
{
    UIManager* ui = PlaySession::Screens();
    return ui ? dynamic_cast<T*>(ui->TopPopup()) : nullptr;
}

// Each link of the chain can be empty while screens are built or replaced, so each is checked, and
// callers must be ready for null.
HUDButtonsNormal* Ribbon()
{
    UIManager* ui = UIManager::Instance();
    HUDManager* hud = ui ? ui->currentHUD.Get() : nullptr;
    return hud ? hud->CurrentHUDButtonsRibbon.Get() : nullptr;
}

// The pointer to member selects the button, as in &HUDButtonsNormal::jokerButton. The ribbon is
// looked up afresh at each call, so a replaced ribbon does not leave a stale button behind.
Vector2 RibbonButton(engine::Handle<engine::Button> HUDButtonsNormal::*button)
{
    HUDButtonsNormal* ribbon = Ribbon();
    engine::Button* b = ribbon ? (ribbon->*button).Get() : nullptr;
    return b ? PlaySession::ButtonOnScreen(*b) : Nowhere;
}

Vector2 On(const engine::Button* button) { return button ? PlaySession::ButtonOnScreen(*button) : Nowhere; }

// Searches the live objects instead of asking for the topmost popup, so the answer does not depend
// on what lies above it.
NewGamePopup* OpenNewGamePopup() { return engine::FindObjectOfType<NewGamePopup>(); }

Vector2 CloseOnScreen()
{
    AdOverlay* overlay = AdOverlay::Instance();
    return On(overlay ? overlay->CloseButton() : nullptr);
}

// This and the next two answer false while the overlay or the ads instance does not exist yet, so
// they can be polled from the first frame on.
bool FullScreenOpen() { return AdOverlay::Instance() && AdOverlay::Instance()->FullScreenOpen(); }
bool FooterVisible() { return Ads::UnsafeInstance() && Ads::UnsafeInstance()->IsFooterVisible(); }
bool MrecVisible() { return Ads::UnsafeInstance() && Ads::UnsafeInstance()->IsMrecVisible(); }
// Asks about the consent ban in particular. A footer can also be hidden because a popup is open,
// and visibility alone would not tell the two apart.
bool FooterBannedForConsent()
{
    const Ads* ads = Ads::UnsafeInstance();
    return ads && Ads::Footer() && Ads::Footer()->HoldsBan(ads->GdprBan());
}

// The on-screen dialog of the desktop's native popups, when shown.
korvet::EditorUiDialog* Dialog()
{
    korvet::EditorUiDialog* dialog = engine::FindObjectOfType<korvet::EditorUiDialog>();
    return dialog && dialog->IsShown() ? dialog : nullptr;
}

// The dialog's button for the given action (0 the first), as last drawn.
Vector2 DialogButton(std::size_t action)
{
    // Positions come from the last drawing, so a dialog that is shown but has not been drawn has
    // no matching button and the result is Nowhere.
    if (korvet::EditorUiDialog* dialog = Dialog())
        for (const auto& button : dialog->LastButtons())
            if (button.index == action) return button.screenRect.Center();
    return Nowhere;
}

// The rewarded advert's countdown line, or "" while none shows.
std::string Countdown()
{
    // rfind with position 0 is a prefix test. "Reward " matches both the running line, "Reward in
    // ...", and the final "Reward earned", so callers compare further to know which one they have.
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
        if (text->text.rfind("Reward ", 0) == 0) return text->text;
    return "";
}

// Returns a function so that the card is located when the tap step runs, not when the test queues
// it. A game must be on the table by then, since the model is used without a null check.
std::function<Vector2()> SixOfHearts()
{
    return [] {
        for (CardModel& card : PlaySession::Game()->Cards())
            if (card.Suit == Suit::Hearts && card.Value == 6) return PlaySession::CardOnScreen(card.Id);
        return Nowhere;
    };
}

// Each face-down card's pile, by card id.
std::map<int, StackType> FaceDownCards()
{
    // Keyed by id, so two snapshots can be compared as a whole: a card turned up drops out, and a
    // face-down card that changed piles has a different value.
    std::map<int, StackType> cards;
    if (GameModel* game = PlaySession::Game())
        for (const CardModel& card : game->Cards())
            if (card.IsFacedDown && card.stack) cards[card.Id] = card.stack->stackType;
    return cards;
}

// The outbox's lines as "call format" (and " by who" for a close); "consent" lines as
// "consent setter=value".
std::vector<std::string> AdsLines(const fs::path& dataDir)
{
    std::vector<std::string> lines;
    std::ifstream in(dataDir / "outbox" / "ads.jsonl");
    for (std::string text; std::getline(in, text);) {
        // Parsing with exceptions off turns a broken line into a discarded value, which is not an
        // object, so the line is skipped and the rest still counts.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        // {"call":"show","format":"banner"} becomes "show banner", and
        // {"call":"close","by":"player"} becomes "close by player". The consent test further down
        // works because such a line has gained neither a format nor a "by" at that point. dump()
        // writes the value as JSON, so a boolean reads "=false".
        std::string entry = line.value("call", "");
        if (line.contains("format")) entry += " " + line.value("format", "");
        if (line.contains("by")) entry += " by " + line.value("by", "");
        if (entry == "consent") entry += " " + line.value("setter", "") + (line.contains("value") ? "=" + line["value"].dump() : "");
        lines.push_back(entry);
    }
    return lines;
}

// The analytics outbox's events by name with their "type", "event" and "screen" parameters ("kv_ads
// interstitial show game", "kv_game win", "ad_revenue banner"), and the collection switch.
std::vector<std::string> AnalyticsLines(const fs::path& dataDir)
{
    std::vector<std::string> lines;
    std::ifstream in(dataDir / "outbox" / "analytics.jsonl");
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        const std::string call = line.value("call", "");
        // A logged event goes by its own name; any other call keeps the name of the call, as
        // setAnalyticsCollectionEnabled does.
        std::string entry = call == "logEvent" ? line.value("name", "") : call;
        // The outer loop runs over the wanted names, so the words come out as type, event, screen
        // whatever their order in the line. Parameters screen=game, type=banner, event=show of
        // kv_ads give "kv_ads banner show game". Values that are not strings are left out.
        if (line.contains("parameters"))
            for (const char* name : {"type", "event", "screen"})
                for (const auto& p : line["parameters"])
                    if (p.value("name", "") == name && p.contains("value") && p["value"].is_string())
                        entry += " " + p["value"].get<std::string>();
        if (line.contains("enabled")) entry += " " + line["enabled"].dump();
        lines.push_back(entry);
    }
    return lines;
}

// The lines that are one of `kept`, in their order.
std::vector<std::string> Only(const std::vector<std::string>& lines, const std::vector<std::string>& kept)
{
    std::vector<std::string> found;
    // Repeats are kept. Comparing the result with a full list therefore checks number and order
    // exactly, where MissingInOrder lets extra lines pass.
    for (const std::string& line : lines)
        if (std::find(kept.begin(), kept.end(), line) != kept.end()) found.push_back(line);
    return found;
}

int Count(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Whether `wanted` appear in `lines` in this order (other lines may come between); the first
// missing one otherwise.
std::string MissingInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted)
{
    // The position moves forward and steps past each match, so one line cannot serve two wishes.
    // With lines "show banner", "hide banner" and the wish show, hide, show, the first two match
    // at 0 and 1, the position reaches the end at 2, and the third wish "show banner" is returned.
    std::size_t at = 0;
    for (const std::string& want : wanted) {
        while (at < lines.size() && lines[at] != want) ++at;
        if (at == lines.size()) return want;
        ++at;
    }
    // Empty means that nothing is missing, which is why the tests compare the result with "".
    return "";
}

// One entry per line, for failure messages: the whole log is printed when an expected call is not
// found.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// What the run saw of the adverts, frame by frame.
struct AdsWatch {
    int fullScreenOpens = 0;   // times a full-screen advert opened
    // Stays true once the footer has been visible in some frame, so a brief showing is not missed
    // by a check made at the end.
    bool footerEverShown = false;
    // The state in the previous frame, kept to notice the change from closed to open.
    bool open = false;
};

// The modules the program starts in place of their stand-ins, as it does, over the simulated SDK
// delivering on the main thread; then the module ready with its adverts and the footer asked for.
std::shared_ptr<AdsWatch> StartAds(PlaySession& play)
{
    // The bindings go in before Run starts the program, because the steps of a session are queued
    // here and carried out later.
    korvet::RemoteConfigModuleBindings::Install();
    korvet::CustomEventModuleBindings::Install();
    korvet::PlayerDataModuleBindings::Install();
    korvet::AnalyticsModuleBindings::Install();
    // The two pairs of enums are matched by number alone, so their values must stay in step; a
    // value inserted in just one of them would report adverts under the wrong type or event.
    korvet::AdsReporting::SetAdAnalyticsSink([](korvet::AdvertType type, korvet::AdvertEvent event) {
        korvet::Analytics::SendAdAnalytics(static_cast<korvet::AdvertisementType>(type), static_cast<korvet::AdvertisementEvent>(event));
    });
    korvet::AdsModuleBinding::Install();
    auto watch = std::make_shared<AdsWatch>();
    // The hook holds its own share of the watch, so the record stays alive for the frames and can
    // still be read by the test after the run.
    play.frameHook = [watch] {
        static bool started = false;
        if (!started) {
            started = true;
            Simulator::SetMainThread();
            Simulator::UseManualDelivery();
        }
        // The SDK's callbacks are delivered by hand, once a frame, before the state is sampled
        // below, so a change they cause is seen in the same frame.
        Simulator::Pump();
        const bool open = FullScreenOpen();
        // Counts openings, not open frames: closed, open, open, closed, open gives 2.
        if (open && !watch->open) ++watch->fullScreenOpens;
        watch->open = open;
        watch->footerEverShown = watch->footerEverShown || FooterVisible();
    };
    play.Settle();
    play.Then("the ads module is ready with its adverts", [] {
        Ads* ads = Ads::UnsafeInstance();
        // The order of the tests matters: the formats are touched after the module reports Ready,
        // and the interstitial's unit is checked before it is used. For the footer it is enough
        // that it wants to be shown. Waiting for it to be visible would hang the runs where a
        // stored refusal keeps it hidden, so tests that expect the footer wait for that
        // themselves.
        return ads && ads->Status() == korvet::ModuleStatus::Ready && Ads::Mrec()->IsAvailable() && Ads::Rewarded()->IsAvailable() &&
               Ads::Interstitial()->Unit() && Ads::Interstitial()->Unit()->IsLoaded() && Ads::Footer()->UnitWantsToBeShown;
    }, 3000);
    return watch;
}

// Reads a record from the file on disk, where each value is Base64 text. A missing file, broken
// JSON, an absent key and a value that is not a string all give "", so an empty result alone does
// not say which it was.
std::string Record(const fs::path& dataDir, const std::string& key)
{
    std::ifstream in(dataDir / "prefs.json");
    const nlohmann::json store = nlohmann::json::parse(in, nullptr, false);
    if (!store.is_object() || !store.contains(key) || !store[key].is_string()) return "";
    return korvet::Base64::DecodeToString(store[key].get<std::string>());
}

// ---- The footer, the medium rectangle and the magic move ---------------------------------------

class AdsModulePlayTest : public ::testing::TestWithParam<bool> {};

TEST_P(AdsModulePlayTest, TheFooterGivesWayToThePopupsMrecAndTheMagicMoveWaitsForItsReward)
{
    const bool portrait = GetParam();
    PlaySession play(portrait ? "adsmodule_portrait" : "adsmodule_landscape", {portrait});
    StartAds(play);
    play.Then("the footer shows", [] { return FooterVisible(); });
    play.Frames(10);
    play.Shot("footer.png");

    // The tap gets a function, not a point, because the button does not exist yet when this line
    // queues the step.
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::newGameButton); });
    play.Then("the new-game popup hides the footer and shows the medium rectangle", [] {
        return OpenNewGamePopup() && !FooterVisible() && MrecVisible();
    });
    play.Frames(80);   // the buttons become usable a second later
    play.Shot("newgame_mrec.png");
    play.Tap([] {
        NewGamePopup* popup = OpenNewGamePopup();
        return On(popup ? popup->cancelButton.Get() : nullptr);
    });
    play.Then("cancel brings the footer back", [] { return !OpenNewGamePopup() && FooterVisible() && !MrecVisible(); });
    play.Frames(10);
    play.Shot("footer_again.png");

    // The steps run inside Run, after these lines have finished. Shared pointers let one step
    // write what a later step or the checks at the end read.
    auto before = std::make_shared<std::map<int, StackType>>();
    auto countdown = std::make_shared<std::string>();
    auto earned = std::make_shared<std::string>();
    // Returning false makes the step be tried again, so this waits for the deal instead of noting
    // an empty table. The later count also relies on at least one card being face down.
    play.Then("note the face-down cards", [before] {
        *before = FaceDownCards();
        return !before->empty();
    });
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::jokerButton); });
    play.Then("the rewarded advert opens", [] { return FullScreenOpen(); });
    play.Frames(60);
    // Takes the line as it is and passes; the check after Run can then print the text it found if
    // it is not a running countdown.
    play.Then("its countdown runs", [countdown] {
        *countdown = Countdown();
        return true;
    });
    play.Shot("rewarded.png");
    play.Then("the countdown ends", [earned] {
        *earned = Countdown();
        return *earned == "Reward earned";
    }, 900);
    play.Tap(CloseOnScreen);
    // -1 stands for no card found, and the check after the run refuses it before the number is
    // used as an index.
    auto turned = std::make_shared<int>(-1);
    play.Then("the reward turns a face-down card up and moves it", [before, turned] {
        const std::map<int, StackType> now = FaceDownCards();
        // Exactly one card fewer must be face down, and the id missing from the new map is the
        // card turned. From ids 3, 8, 15 to 3, 15 the answer is 8. The subtraction cannot wrap,
        // since the first snapshot was not empty.
        if (now.size() != before->size() - 1) return false;
        for (const auto& [id, stack] : *before)
            if (!now.count(id)) *turned = id;
        return true;
    });
    play.Frames(30);
    play.Shot("magic.png");
    // Here the queued steps are carried out. The lines below read the final game model and the
    // outbox files, so they make sense only after this call.
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    EXPECT_EQ(countdown->rfind("Reward in ", 0), 0u) << *countdown;
    GameModel* game = PlaySession::Game();
    ASSERT_NE(game, nullptr);
    ASSERT_GE(*turned, 0);
    // A card's id doubles as its index in Cards(); this lookup depends on it.
    const CardModel& card = game->Cards()[static_cast<std::size_t>(*turned)];
    ASSERT_NE(card.stack, nullptr);
    EXPECT_FALSE(card.IsFacedDown);
    // The magic move must bring the card to another kind of pile. Turning it over in place would
    // satisfy the count in the step above but not this.
    EXPECT_NE(card.stack->stackType, before->at(*turned)) << "the card turned up where it lay";

    const auto ads = AdsLines(play.DataDir());
    // The three "show banner" entries are separate calls: at the start, after the popup is
    // cancelled, and after the rewarded advert is closed. The reward has to come before the close.
    EXPECT_EQ(MissingInOrder(ads, {"show banner", "hide banner", "show medium_rectangle", "hide medium_rectangle", "show banner",
                                   "show rewarded", "reward rewarded", "close by player", "show banner"}),
              "")
        << Joined(ads);
    const auto analytics = AnalyticsLines(play.DataDir());
    // Each advert shown is followed by its revenue event. The names differ between the logs:
    // medium_rectangle in the ads outbox is medium_rect here, and the revenue of a rewarded advert
    // is filed under rewarded_video.
    EXPECT_EQ(MissingInOrder(analytics, {"kv_ads banner show game", "ad_revenue banner", "kv_ads medium_rect show game", "ad_revenue medium_rect",
                                         "kv_ads rewarded show game", "ad_revenue rewarded_video", "kv_ads rewarded close game"}),
              "")
        << Joined(analytics);
    EXPECT_TRUE(Simulator::Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdsModulePlayTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portrait" : "Landscape"; });

// The counterpart of the rewarded move: the close button is tapped while the countdown runs, and
// the player must get an explanation instead of a move.
TEST(AdsModuleMagicTest, ARewardedAdvertClosedEarlyGivesTheNoticeAndNoMove)
{
    PlaySession play("adsmodule_magic_early", {true});
    StartAds(play);
    auto before = std::make_shared<std::map<int, StackType>>();
    auto notice = std::make_shared<std::pair<std::string, std::string>>();
    auto stillDown = std::make_shared<std::map<int, StackType>>();
    play.Then("note the face-down cards", [before] {
        *before = FaceDownCards();
        return !before->empty();
    });
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::jokerButton); });
    play.Then("the rewarded advert opens", [] { return FullScreenOpen(); });
    play.Frames(60);
    // Makes sure that the close below really is early. Had the line already changed to "Reward
    // earned", the test would be looking at the other case.
    play.Then("its countdown still runs", [] { return Countdown().rfind("Reward in ", 0) == 0; }, 1);
    play.Shot("rewarded_early.png");
    play.Tap(CloseOnScreen);
    auto wanted = std::make_shared<std::pair<std::string, std::string>>();
    // The expected texts are fetched in the same step as the dialog's, while the game runs, so
    // both come from the same language setting. The step also waits for the advert to be gone.
    play.Then("the notice shows", [notice, wanted] {
        korvet::EditorUiDialog* dialog = Dialog();
        if (!dialog || FullScreenOpen()) return false;
        *notice = {dialog->Title, dialog->Message};
        *wanted = {GameTexts::Get(korvet::StringIds::Magic), GameTexts::Get(korvet::StringIds::UseMagic)};
        return true;
    });
    play.Frames(30);
    play.Shot("notice.png");
    // Taken after the notice has stood for 30 frames, so that a late move would show. The
    // comparison covers ids and piles, hence a face-down card that merely changed piles fails too.
    play.Then("no card moved", [stillDown] {
        *stillDown = FaceDownCards();
        return true;
    }, 1);
    play.Tap([] { return DialogButton(0); });
    play.Then("the notice closes", [] { return Dialog() == nullptr; });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    EXPECT_EQ(*notice, *wanted);
    EXPECT_EQ(*stillDown, *before);
    const auto ads = AdsLines(play.DataDir());
    EXPECT_EQ(MissingInOrder(ads, {"show rewarded", "close by player", "show banner"}), "") << Joined(ads);
    // No reward is recorded, yet the analytics below still expect revenue: that comes from the
    // advert being shown, not from it being watched to the end.
    EXPECT_EQ(Count(ads, "reward rewarded"), 0) << Joined(ads);
    const auto analytics = AnalyticsLines(play.DataDir());
    EXPECT_EQ(MissingInOrder(analytics, {"kv_ads rewarded show game", "ad_revenue rewarded_video", "kv_ads rewarded close game"}), "")
        << Joined(analytics);
}

// ---- The interstitial before a result -----------------------------------------------------------

struct EndedGame {
    bool interstitialFirst = false;   // an interstitial opened before the result
    double at = -1.0;                 // seconds since start when the game ended
};

// Wins the near-won game on the table with a tap; the result comes at once or after the
// interstitial, which a tap closes. Then the result's new game, made near won again.
void WinAndNoteTheEnd(PlaySession& play, const std::shared_ptr<EndedGame>& ended, const std::string& name, bool again)
{
    // The table must hold the near-won game, where the six of hearts is the card left to tap. The
    // steps are just queued here, so the notes in `ended` are filled during Run.
    play.Settle();
    play.Tap(SixOfHearts());
    play.Then("the game ends", [ended] {
        const bool open = FullScreenOpen();
        // Waits for whichever comes first, the advert or the result popup. The flag is set if the
        // advert is open with no result beneath it; an advert opening over a result already there
        // would not count.
        if (!open && !Top<EndGamePopup>()) return false;
        ended->interstitialFirst = open && !Top<EndGamePopup>();
        ended->at = engine::Time::RealtimeSinceStartup();
        return true;
    }, 4000);
    play.Frames(5);
    play.Shot(name + "_end.png");
    play.Tap(CloseOnScreen);   // nowhere when no advert is open
    play.Then("the result", [] { return !FullScreenOpen() && Top<EndGamePopup>() != nullptr; }, 4000);
    play.Settle();
    play.Shot(name + "_result.png");
    if (!again) return;
    // The button is sought on the topmost popup at the time of the tap, after the advert is closed
    // and the result has settled.
    play.Tap([] {
        auto* popup = Top<EndGamePopup>();
        return On(popup ? popup->newGameButton.Get() : nullptr);
    });
    // Seven cards in the seventh pile show that the deal is complete; checking for an unwon game
    // alone could pass while cards are still being dealt.
    play.Then("a new deal", [] {
        GameModel* game = PlaySession::Game();
        return game && !game->IsWon && game->GetStack(StackType::S7).Count() == 7 && !Top<EndGamePopup>();
    }, 600);
    play.Settle();
    // Replaces the fresh deal with the near-won record, so that the next game also ends with one
    // tap. A restore that reports false does not pass the step.
    play.Then("near won again", [] { return GameController::Instance().RestoreGame(NearWinRecord()); }, 1);
}

// Seconds between interstitials in the remote record: a won game, its result and the next near-won
// game take about 12 s of the program's clock, so the spacing is longer than the default 10 s.
constexpr double Spacing = 20.0;

class AdsModuleEndGameTest : public ::testing::TestWithParam<bool> {};

// Plays three won games in one session. The first ends with an interstitial, the second falls
// inside the spacing and goes straight to its result, and the third, after a wait, has an
// interstitial again.
TEST_P(AdsModuleEndGameTest, AnInterstitialBeforeTheFirstResultNoneWithinTheSpacingThenOneAgain)
{
    PlaySetup setup;
    setup.portrait = GetParam();
    setup.savedGame = NearWinRecord();
    PlaySession play(setup.portrait ? "adsmodule_endgame_portrait" : "adsmodule_endgame_landscape", std::move(setup));
    const fs::path remote = play.DataDir() / "remote_config.json";
    // Probabilities of 1 and 0 take chance out of the test, and without interstitials at a new
    // game none can open between the results and disturb the pacing. The 20 must equal Spacing.
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(remote) << R"({"AdsConfig": {"EndGameBeforeResultsInterstitialProbability": 1, "NewGameInterstitialProbability": 0,)"
                      R"( "MinSecondsBetweenInterstitials": 20}})";
    korvet::RemoteConfigSystem::SetSourceOverride("file://" + remote.string());
    const auto watch = StartAds(play);
    std::shared_ptr<EndedGame> games[3] = {std::make_shared<EndedGame>(), std::make_shared<EndedGame>(), std::make_shared<EndedGame>()};
    // Confirms that the module took the file and not its defaults, before a game depends on it.
    // Comparing floats for equality is fine here because 1 is represented exactly.
    play.Then("the remote record is in force", [] {
        return Ads::UnsafeInstance()->Config()->Remote.EndGameBeforeResultsInterstitialProbability == 1.0f;
    }, 1);
    WinAndNoteTheEnd(play, games[0], "first", true);
    WinAndNoteTheEnd(play, games[1], "second", true);
    // Measured from the end of the first game, with half a second to spare: if that was at 30 s,
    // the step passes once the clock is beyond 50.5 s.
    play.Then("the spacing has passed since the first", [first = games[0]] {
        return engine::Time::RealtimeSinceStartup() - first->at > Spacing + 0.5;
    }, 2400);
    WinAndNoteTheEnd(play, games[2], "third", false);
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    EXPECT_TRUE(games[0]->interstitialFirst);
    // Guards the premise of the next check. If the second game ended 20 s or more after the first,
    // a missing interstitial would say nothing about the pacing.
    EXPECT_LT(games[1]->at - games[0]->at, Spacing) << "the second game must end inside the spacing";
    EXPECT_FALSE(games[1]->interstitialFirst);
    EXPECT_TRUE(games[2]->interstitialFirst);
    EXPECT_EQ(watch->fullScreenOpens, 2);
    // Each result carries the medium rectangle; the interstitials come before the first and third.
    const auto ads = AdsLines(play.DataDir());
    // The exact list shows which result went without an advert: the second stands as a bare "show
    // medium_rectangle" between the two groups of three.
    EXPECT_EQ(Only(ads, {"show interstitial", "close by player", "show medium_rectangle"}),
              (std::vector<std::string>{"show interstitial", "close by player", "show medium_rectangle", "show medium_rectangle",
                                        "show interstitial", "close by player", "show medium_rectangle"}))
        << Joined(ads);
    const auto analytics = AnalyticsLines(play.DataDir());
    // The win is logged before the interstitial, so the event does not depend on the advert being
    // closed. Two wins in a row mark the game without an advert.
    EXPECT_EQ(Only(analytics, {"kv_game win", "kv_ads interstitial show game", "kv_ads interstitial close game"}),
              (std::vector<std::string>{"kv_game win", "kv_ads interstitial show game", "kv_ads interstitial close game", "kv_game win",
                                        "kv_game win", "kv_ads interstitial show game", "kv_ads interstitial close game"}))
        << Joined(analytics);
    EXPECT_EQ(Count(analytics, "ad_revenue interstitial"), 2) << Joined(analytics);
    EXPECT_TRUE(Simulator::Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, AdsModuleEndGameTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portrait" : "Landscape"; });

// ---- Consent -------------------------------------------------------------------------------------

// Sets an environment variable for the run of one test.
struct Environment {
    // Declare it before the session: the variable is then set when the session is built and, as
    // locals are destroyed in reverse order, removed after the session is gone. The pointer to the
    // name is kept, not a copy, so pass a literal.
    Environment(const char* name, const char* value) : name(name) { ::setenv(name, value, 1); }
    ~Environment() { ::unsetenv(name); }
    const char* name;
};

// Spelled exactly as the program writes it, because a test compares the stored record with this
// text character by character.
const char* const GdprGiven = R"({"ConsentGiven":true})";

// Follows one player from given consent through withdrawal and back, checking the footer, the
// stored record, the flag passed to the ads SDK and the analytics switch.
TEST(AdsModuleConsentTest, WithdrawingGdprConsentInPlayHidesTheFooterUntilTheTermsAreAcceptedAgain)
{
    Environment country("KV_COUNTRY", "FR");
    PlaySetup setup;
    setup.records = {{"gdpr", GdprGiven}};
    PlaySession play("adsmodule_gdpr_withdrawal", std::move(setup));
    StartAds(play);
    play.Then("the footer shows", [] { return FooterVisible() && !FooterBannedForConsent(); });
    play.Frames(10);
    play.Shot("footer.png");
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::settingsButton); });
    play.Then("the settings open", [] { return Top<SettingsPopup>() != nullptr; });
    play.Settle();
    // Normalized position 0 is the bottom of the list. The step is tried again until the list
    // exists, and the two frames after it let the fields move before one is located.
    play.Then("the list scrolls to its end", [] {
        SettingsPopup* settings = Top<SettingsPopup>();
        engine::ScrollRect* list = settings ? settings->GetGameObject().GetComponentInChildren<engine::ScrollRect>() : nullptr;
        if (!list) return false;
        list->SetVerticalNormalizedPosition(0.0f);
        return true;
    });
    play.Frames(2);
    // The row itself is tapped at its centre; a field that is missing or has no rectangle gives
    // Nowhere.
    play.Tap([] {
        SettingsPopup* settings = Top<SettingsPopup>();
        SettingField* field = settings ? settings->Field(SettingsItem::PRIVACY) : nullptr;
        auto* rect = field ? dynamic_cast<engine::RectTransform*>(&field->GetTransform()) : nullptr;
        return rect ? rect->ScreenBounds().Center() : Nowhere;
    });
    play.Then("the privacy screen opens", [] { return Top<CCPAPanelControllerAlternative>() != nullptr; });
    play.Settle();
    play.Shot("privacy.png");
    play.Tap([] {
        auto* privacy = Top<CCPAPanelControllerAlternative>();
        return On(privacy ? privacy->WithdrawConsent.Get() : nullptr);
    });
    play.Then("the withdrawal is asked", [] { return Dialog() != nullptr; });
    play.Frames(5);
    play.Shot("withdraw_question.png");
    play.Tap([] { return DialogButton(1); });   // yes
    // Both conditions count, as the open popups could hide the footer without a ban. The ban shows
    // that the withdrawal was the cause.
    play.Then("the footer hides under the consent ban", [] { return !FooterVisible() && FooterBannedForConsent(); });
    play.Then("the agreement screen", [] {
        UserAgreementScreenView* screen = UserAgreementScreenView::Instance();
        return screen && screen->m_ButtonAccept;
    }, 1200);
    play.Settle();
    // Looks again after the screen has settled, in case leaving the game or loading the agreement
    // brought the footer back.
    play.Then("no footer over the agreement", [] { return !FooterVisible(); }, 1);
    play.Shot("agreement.png");
    play.Tap([] { return On(UserAgreementScreenView::Instance() ? UserAgreementScreenView::Instance()->m_ButtonAccept : nullptr); });
    // The accepted consent, a game on the table and the closed agreement screen are awaited
    // together, so the wait for the footer starts from a finished return to the game.
    play.Then("the game again", [] {
        return PlaySession::Game() && korvet::ConsentManager::Instance()->IsConsentGiven() && UserAgreementScreenView::Instance() == nullptr;
    }, 2400);
    play.Then("the footer is back", [] { return FooterVisible() && !FooterBannedForConsent(); }, 1200);
    play.Frames(10);
    play.Shot("footer_back.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    // The record was seeded with this same text, so on its own this shows just the final state;
    // the false and then true in the logs below show that the answer changed in between.
    EXPECT_EQ(Record(play.DataDir(), "gdpr"), GdprGiven);
    const auto ads = AdsLines(play.DataDir());
    EXPECT_EQ(MissingInOrder(ads, {"show banner", "hide banner", "consent AppLovin.SetHasUserConsent=false",
                                   "consent AppLovin.SetHasUserConsent=true", "show banner"}),
              "")
        << Joined(ads);
    const auto analytics = AnalyticsLines(play.DataDir());
    EXPECT_EQ(MissingInOrder(analytics, {"kv_ads banner show game", "kv_screen_show settings", "setAnalyticsCollectionEnabled false",
                                         "setAnalyticsCollectionEnabled true", "kv_screen_show game"}),
              "")
        << Joined(analytics);
}

// Runs over the records an earlier run left beside accepted terms: the footer follows the answer
// recorded, through a popup's medium rectangle and back.
struct StoredAnswer {
    // Becomes part of the session's name and the test's name, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    const char* country;
    engine::SystemLanguage language;
    bool portrait;
    const char* key;   // the consent record left
    bool given;        // its answer
    // Whether the footer should ever show; the expected ban is the opposite.
    bool footer;
};

class AdsModuleStoredConsentTest : public ::testing::TestWithParam<StoredAnswer> {};

TEST_P(AdsModuleStoredConsentTest, TheFooterFollowsTheRecordedAnswer)
{
    const StoredAnswer c = GetParam();
    // Country and language are set before the session is built, so the program finds them in place
    // from its start.
    Environment country("KV_COUNTRY", c.country);
    engine::Application::SetSystemLanguageForTests(c.language);
    PlaySetup setup;
    setup.portrait = c.portrait;
    setup.records = {{c.key, c.given ? GdprGiven : R"({"ConsentGiven":false})"}};
    PlaySession play(std::string("adsmodule_stored_") + c.name, std::move(setup));
    const auto watch = StartAds(play);
    // A fixed wait instead of a condition, because in one case the footer rightly stays away. It
    // gives a footer that should be hidden the time to appear and be caught by the watch.
    play.Frames(60);
    play.Shot("table.png");
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::newGameButton); });
    play.Then("the new-game popup shows the medium rectangle", [] { return OpenNewGamePopup() && MrecVisible(); });
    play.Frames(80);
    play.Shot("newgame_mrec.png");
    play.Tap([] {
        NewGamePopup* popup = OpenNewGamePopup();
        return On(popup ? popup->cancelButton.Get() : nullptr);
    });
    play.Then("the popup closes", [] { return !OpenNewGamePopup() && !MrecVisible(); });
    play.Frames(60);
    play.Shot("table_again.png");
    auto banned = std::make_shared<bool>(false);
    // Read in a step, while the program runs: without an ads instance the helper answers false,
    // which would look like a footer that is not banned.
    play.Then("look", [banned] {
        *banned = FooterBannedForConsent();
        return true;
    }, 1);
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    EXPECT_EQ(watch->footerEverShown, c.footer);
    EXPECT_EQ(*banned, !c.footer);
    const auto ads = AdsLines(play.DataDir());
    // Checks in the SDK's own log what the watch saw through the module, so a banner requested but
    // not noticed as visible is caught as well.
    EXPECT_EQ(Count(ads, "show banner") > 0, c.footer) << Joined(ads);
    EXPECT_GE(Count(ads, "show medium_rectangle"), 1) << "the medium rectangle is never banned for consent";
    // Without consent nothing is collected.
    EXPECT_EQ(AnalyticsLines(play.DataDir()), (std::vector<std::string>{"setAnalyticsCollectionEnabled false"}));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AdsModuleStoredConsentTest,
    ::testing::Values(
        // Withdrawn in an earlier run in France: never shown.
        StoredAnswer{"withdrawn_fr", "FR", engine::SystemLanguage::French, false, "gdpr", false, false},
        // Accepted in Japan, now in Germany: no GDPR answer recorded, the footer shows.
        StoredAnswer{"accepted_elsewhere_de", "DE", engine::SystemLanguage::German, true, "DefaultConsentProvider", true, true},
        // Withdrawn in Japan: only European rules ban the footer.
        StoredAnswer{"withdrawn_jp", "JP", engine::SystemLanguage::Japanese, false, "DefaultConsentProvider", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Damaged records ------------------------------------------------------------------------------

TEST(AdsModuleRecordsTest, DamagedAdvertRecordsAreSetAsideTheGameDealsAndAdvertsRun)
{
    PlaySetup setup;
    // Both records break off in the middle of the JSON, as text cut short would, so neither can be
    // parsed.
    setup.records = {{"impressions_data", R"({"Banner": tr)"}, {"CustomInterstitialShowEvents", R"([{"Name": )"}};
    PlaySession play("adsmodule_damaged", std::move(setup));
    // A third damaged record, this one a file of its own in the data directory. It is written
    // after the session has provided the directory and before Run starts the program.
    std::ofstream(play.DataDir() / "impressionsData.json") << R"({"keys": [3, 1], "values": )";
    StartAds(play);
    play.Then("the footer shows", [] { return FooterVisible(); });
    play.Frames(30);
    play.Shot("footer.png");
    play.Tap([] { return RibbonButton(&HUDButtonsNormal::jokerButton); });
    play.Then("the rewarded advert opens", [] { return FullScreenOpen(); });
    play.Then("its countdown ends", [] { return Countdown() == "Reward earned"; }, 900);
    play.Shot("rewarded.png");
    play.Tap(CloseOnScreen);
    play.Then("the advert closes", [] { return !FullScreenOpen() && FooterVisible(); });
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    ASSERT_TRUE(play.Finished()) << play.Failure();

    // The backup must hold the damaged text unchanged, so nothing the player had is lost when
    // counting starts anew.
    EXPECT_EQ(Record(play.DataDir(), "impressions_data.bak"), R"({"Banner": tr)");
    EXPECT_EQ(Record(play.DataDir(), "CustomInterstitialShowEvents.bak"), R"([{"Name": )");
    EXPECT_TRUE(fs::exists(play.DataDir() / "impressionsData.json.bak"));
    // Together with the line above this shows a move, not a copy: the damaged file no longer
    // stands under its own name for the next start to trip over.
    EXPECT_FALSE(fs::exists(play.DataDir() / "impressionsData.json"));
    const nlohmann::json counts = nlohmann::json::parse(Record(play.DataDir(), "impressions_data"), nullptr, false);
    ASSERT_TRUE(counts.is_object()) << Record(play.DataDir(), "impressions_data");
    // The default of -1 tells a missing counter from a real one. One rewarded advert was shown, so
    // a fresh count is 1.
    EXPECT_EQ(counts.value("RewardedVideo", -1), 1) << "counted afresh";
    const auto ads = AdsLines(play.DataDir());
    EXPECT_EQ(MissingInOrder(ads, {"show banner", "show rewarded", "reward rewarded", "close by player", "show banner"}), "")
        << Joined(ads);
    EXPECT_FALSE(Record(play.DataDir(), "Games_Normal").empty()) << "the game was dealt";
    const auto analytics = AnalyticsLines(play.DataDir());
    EXPECT_EQ(MissingInOrder(analytics, {"kv_ads banner show game", "kv_ads rewarded show game", "kv_ads rewarded close game"}), "")
        << Joined(analytics);
}

} // namespace
} // namespace solitaire::e2e

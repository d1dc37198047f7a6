/*
 * Gives tests doubles that turn calls into short text entries or kept callbacks, and a fixture
 * that wires them under the game logic. A test runs the logic, then compares the recorded entries
 * in order or fires a kept callback itself, which stands for the player's or the advert's answer.
 * FlowTest::SetUp clears global state, puts in memory storage, registers the doubles in the
 * service slots, and then starts the frame pump and the texts. The slots get addresses of fixture
 * members, so TearDown resets them before those members die. UseBoard is a separate step, because
 * a test that resets the controller has to wire the new one again.
 */
#include "tests/game/flow/FlowFakes.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/save/SaveLoadManager.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "engine/core/GameObject.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/startup/StandInModules.h"
#include "korvet/localization/Localization.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "sdk/common/CallbackThread.h"
#include "tests/korvet/support/LibraryTest.h"
#include "game/logic/controller/GameRemoteConfig.h"
#include "game/logic/ports/IUserAgreementScreen.h"
#include "engine/core/Application.h"

#include <sstream>
#include <stdexcept>

namespace solitaire::testing {

// ---- RecordingGameView ------------------------------------------------------------------------------

RecordingGameView::RecordingGameView() = default;
RecordingGameView::~RecordingGameView() = default;

void RecordingGameView::UpdateCardPosition(int cardID, const engine::Vector3& position, bool pushToFront)
{
    // Drags go to their own list, so tests that compare `calls` as a whole are not disturbed by
    // card movement.
    dragged.push_back({cardID, position, pushToFront});
}

void RecordingGameView::ShowHint(int cardID, StackType target)
{
    calls.push_back("hint " + std::to_string(cardID) + " to " + std::string(StackTypeName(target)));
}

// ---- RecordingScreenManager --------------------------------------------------------------------------

void RecordingScreenManager::InitializeHUD(bool isDailyChallenge)
{
    calls.push_back(isDailyChallenge ? "hud daily" : "hud");
    // The flag turns on without a "hud on" entry; that entry comes only from SetHUDInteractable.
    hudInteractable = true;
}

void RecordingScreenManager::SetHUDInteractable(bool interactable)
{
    hudInteractable = interactable;
    calls.push_back(interactable ? "hud on" : "hud off");
}

void RecordingScreenManager::DisplayNotificationPopup(NotificationType type)
{
    // Every type other than NO_JOKER is recorded as "no hint".
    calls.push_back(type == NotificationType::NO_JOKER ? "notification no joker" : "notification no hint");
}

bool RecordingScreenManager::DisplayPopup(PopupType type, bool shouldCloseOthers)
{
    // The number is the enum's integer value: value 3 with shouldCloseOthers set gives "popup 3
    // alone". The request is recorded even when popupCreated makes the answer false.
    calls.push_back("popup " + std::to_string(static_cast<int>(type)) + (shouldCloseOthers ? " alone" : ""));
    return popupCreated;
}

std::function<void()> RecordingScreenManager::DisplaySettingsPopup(const SettingsPopupSetup& setup)
{
    calls.push_back("settings popup");
    settingsSetup = setup;
    // The returned callback writes into this object, so it must not run after the screen manager
    // is destroyed.
    return [this] { calls.push_back("settings hidden"); };
}

void RecordingScreenManager::OpenMiniStore(const std::string& location, bool ignoreTimeScale)
{
    calls.push_back("mini store " + location + (ignoreTimeScale ? " unscaled" : ""));
}

int RecordingScreenManager::Count(const std::string& call) const
{
    // Only whole entries match: counting "hud" leaves out "hud daily" and "hud on".
    int count = 0;
    for (const std::string& c : calls) count += c == call ? 1 : 0;
    return count;
}

// ---- FakeAds --------------------------------------------------------------------------------------------

bool FakeAds::ShowRewarded(std::function<void()> onRewardUser, std::function<void()> onAdCancelled)
{
    calls.push_back("rewarded");
    // A refused request still appears in `calls`, but neither callback is run or kept, and those
    // of an earlier accepted request stay in place.
    if (!rewardedAccepts) return false;
    reward = std::move(onRewardUser);
    cancel = std::move(onAdCancelled);
    return true;
}

bool FakeAds::ShowSettingsClosedInterstitial(std::function<void()> onClose)
{
    calls.push_back("interstitial");
    if (!interstitialShows) {
        // With no advert to show, the callback runs before this function returns, so the caller
        // must be ready for it inside its own call. Otherwise it waits in closeInterstitial until
        // the test runs it.
        onClose();
        return false;
    }
    closeInterstitial = std::move(onClose);
    return true;
}

// ---- RecordingAnalytics -----------------------------------------------------------------------------------

void RecordingAnalytics::EventGameWin(int score, int moves, int time, const std::optional<std::string>& date)
{
    calls.push_back("win " + std::to_string(score) + " " + std::to_string(moves) + " " + std::to_string(time) +
                    (date ? " " + *date : ""));
}

// ---- FakeNativePopups -------------------------------------------------------------------------------------

void FakeNativePopups::Notify(const std::string& title, const std::string& message, const std::string& button,
                              korvet::NativeAction onButton)
{
    // A notice has one button, so the second action is left empty and PressOther does nothing on
    // it.
    dialogs.push_back({title, message, button, "", std::move(onButton), {}});
}

void FakeNativePopups::Question(const std::string& title, const std::string& message, const std::string& preferred,
                                korvet::NativeAction onPreferred, const std::string& other, korvet::NativeAction onOther)
{
    dialogs.push_back({title, message, preferred, other, std::move(onPreferred), std::move(onOther)});
}

void FakeNativePopups::PressPreferred()
{
    ASSERT_FALSE(dialogs.empty());
    // The action is copied out first: running it may open another dialog, and the growing vector
    // could move the stored one while it runs. An empty list ends this function at the assertion,
    // before back() is reached.
    korvet::NativeAction action = dialogs.back().onPreferred;
    if (action) action();
}

void FakeNativePopups::PressOther()
{
    ASSERT_FALSE(dialogs.empty());
    korvet::NativeAction action = dialogs.back().onOther;
    if (action) action();
}

// ---- DealLists ----------------------------------------------------------------------------------------

WinningDealsManager::ListLoader DealLists::Loader()
{
    // The loader keeps a pointer to this object, which must outlive its use by the deals manager.
    return [this](const std::string& path) -> std::optional<std::vector<WinningDeal>> {
        paths.push_back(path);
        std::string list;
        for (const char* name : {"Normal1", "Normal3", "Vegas1", "Vegas3"}) {
            if (path.find(name) != std::string::npos) list = name;
        }
        std::vector<WinningDeal> deals;
        // Seeding from the list's name makes repeated loads of one list yield the same deals,
        // while different lists get different ones.
        unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(list));
        // Deals on both sides of every minimum the game asks for, so a wrong minimum shows.
        for (float completion : {49.0f, 50.0f, 69.0f, 70.0f, 90.0f, 91.0f}) {
            const CardDistribution deal = CardDistribution::Random([&seed](int min, int max) {
                // The seed is shared by reference, so it runs on from one deal to the next and the
                // six deals differ. The shift drops the low bits, which repeat quickly in this
                // kind of generator. The upper bound is excluded and must exceed min: for 0 to 52,
                // a shifted seed of 105 gives 1.
                seed = seed * 1103515245u + 12345u;
                return min + static_cast<int>((seed >> 8) % static_cast<unsigned>(max - min));
            });
            deals.push_back({deal.ToString(), completion});
            // The deal's text is the key by which Of later recognises it; loading the list again
            // writes the same entry.
            served[deal.ToString()] = {list, completion};
        }
        return deals;
    };
}

std::optional<DealLists::Origin> DealLists::Of(const GameModel& game) const
{
    const auto it = served.find(game.Distribution.ToString());
    if (it == served.end()) return std::nullopt;
    return it->second;
}

// ---- Tables --------------------------------------------------------------------------------------------

void LayOut(GameController& game, std::string_view layout, TableOptions options)
{
    InitializeTable(game, layout, options);
    game.RearrangeAllStacks();
}

// ---- FlowTest ----------------------------------------------------------------------------------------------

namespace {

// Runs before and after each test. The events are reached through static functions and would
// otherwise keep handlers that capture a finished test's locals, so they are cleared one by one.
void ResetGameSingletons()
{
    GameController::ResetForTests();
    korvet::Localization::ResetForTests();
    SettingsController::ResetForTests();
    StatisticsController::ResetForTests();
    SaveLoadManager::ResetForTests();
    WinningDealsManager::ResetForTests();
    GameController::SettingsClickedEvent().Clear();
    GameController::DailyChallengesClickedEvent().Clear();
    GameController::GameFinishedEventHandler().Clear();
    SettingsController::CloseSettingsEventHandler().Clear();
    SettingsController::WithdrawConsentClickedEvent().Clear();
    korvet::ServiceLocator<IScreenManager>::ResetForTests();
    korvet::ServiceLocator<IGameAds>::ResetForTests();
    korvet::ServiceLocator<IGameAnalytics>::ResetForTests();
    korvet::ServiceLocator<IThemeCatalog>::ResetForTests();
    korvet::ServiceLocator<ILegacyPreferences>::ResetForTests();
    korvet::ServiceLocator<korvet::INativePopups>::ResetForTests();
    korvet::ServiceLocator<IUserAgreementScreen>::ResetForTests();
    GameRemoteConfig::ResetForTests();
    korvet::KorvetModuleBindings::ResetForTests();
    korvet::StandInRemoteConfigSystem::ResetForTests();
    korvet::ConsentUtilities::ResetForTests();
    korvet::Native::SetCountryCodeSetting(std::nullopt);
}

} // namespace

void FlowTest::SetUp()
{
    korvet::testing::ResetLibraryState();
    ResetGameSingletons();
    auto dict = std::make_unique<korvet::DataCacheStorageDict>();
    // The raw pointer is taken before ownership moves to the data cache, and is good only while
    // the cache keeps this storage.
    storage = dict.get();
    korvet::DataCache::SetStorage(std::move(dict));
    // By default no list is found; a test that wants deals sets its own loader after this.
    WinningDealsManager::Instance().SetListLoader([](const std::string&) { return std::nullopt; });
    korvet::ServiceLocator<IScreenManager>::SetInstance(&screens);
    korvet::ServiceLocator<IGameAds>::SetInstance(&ads);
    korvet::ServiceLocator<IGameAnalytics>::SetInstance(&analytics);
    korvet::ServiceLocator<IThemeCatalog>::SetInstance(&themes);
    korvet::ServiceLocator<korvet::INativePopups>::SetInstance(&popups);
    pump.emplace(1.0 / 60.0);
    // English texts, so dialogs read as the player would see them.
    engine::Application::SetSystemLanguageForTests(engine::SystemLanguage::English);
    // The texts are loaded only after the system language is set, since the language picks them.
    korvet::Localization::CreateInstance()->InitializeByDefault();
    board.host = engine::Handle<HostComponent>(&engine::GameObject::Create("Board").AddComponent<HostComponent>());
    screens.host = engine::Handle<HostComponent>(&engine::GameObject::Create("Screens").AddComponent<HostComponent>());
}

void FlowTest::TearDown()
{
    GameController::ResetForTests(); // before the engine goes: it stops its routines
    // Worker callbacks get up to ten seconds to finish while the pump still exists.
    sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
    pump.reset();
    korvet::testing::ResetLibraryState();
    ResetGameSingletons();
}

void FlowTest::RunLibraryFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Frames run singly with a wait after each, so work handed to the callback thread in one
        // frame is done before the next begins.
        pump->Run(1);
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
    }
}

void FlowTest::RunSeconds(double seconds)
{
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 2.0 seconds give 120 frames. The 60 must match the step given to the pump in
    // SetUp.
    pump->Run(static_cast<int>(seconds * 60.0 + 0.5));
}

std::string FlowTest::Stored(const std::string& key) const
{
    // A missing key throws from at(), which fails the test.
    return korvet::DataCache::DecodeBase64(storage->data.at(key));
}

void FlowTest::UseBoard()
{
    GameController& game = GameController::Instance();
    // One object serves as both views, so board and game view calls land in a single ordered list.
    game.SetBoardView(&board);
    game.SetGameView(&board);
    game.SetSoundPlayer(&sounds);
}

} // namespace solitaire::testing

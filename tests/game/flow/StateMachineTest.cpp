/*
 * Runs the flow state machine through whole program starts, with a fake agreement screen, ads,
 * board and deal lists, and checks the stacked states and the scenes loaded on the way. The
 * fixture registers the scenes under the indices used in the expected lists: 0 boot, 1 agreement,
 * 2 splash, 3 game. A test first prepares stored data and flags, then calls Start, then drives the
 * flow by raising events and calling the controllers. Much of this state is reached through static
 * access, so what one test leaves there could reach the next unless it is cleared.
 */
#include "game/logic/flow/StateMachine.h"

#include "game/logic/flow/ConsentState.h"
#include "game/logic/flow/EndGamePopupEvents.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/flow/GameResultState.h"
#include "game/logic/ports/IUserAgreementScreen.h"
#include "game/logic/flow/PlayState.h"
#include "game/logic/save/SaveLoadManager.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/rules/TimeClock.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "tests/game/flow/FlowFakes.h"
#include "tests/game/support/FittingHistory.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/events/EventManager.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/platform/AnalyticsCollection.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// The agreement scene's screen: counts its set-ups and lets the test press accept.
class FakeAgreementScreen : public engine::Component, public IUserAgreementScreen {
public:
    // One event serves every instance of the screen, so a test can press accept without holding
    // the component, and a handler added through one screen stays after that screen is gone until
    // Clear runs.
    static engine::Event<>& Accept()
    {
        static engine::Event<> event;
        return event;
    }
    engine::Event<>& ClickAcceptEvent() override { return Accept(); }
    void Initialize() override { ++initializations; }
    static inline int initializations = 0;

protected:
    void Awake() override { korvet::ServiceLocator<IUserAgreementScreen>::SetInstance(this); }
    void OnDestroy() override
    {
        // A later screen may have registered itself before this one is destroyed; clearing without
        // the check would then remove the newer entry.
        if (korvet::ServiceLocator<IUserAgreementScreen>::Instance() == this) {
            korvet::ServiceLocator<IUserAgreementScreen>::SetInstance(nullptr);
        }
    }
};

// A table that deals the game itself when it starts, should the flow not have done so yet.
class EagerTable : public engine::Component {
protected:
    void Start() override
    {
        if (!GameController::Instance().IsInitialized()) GameController::Instance().Initialize();
    }
};

struct UnregisteredState : State {
    static constexpr const char* ClassName = "UnregisteredState";
    using State::State;
    const char* Name() const override { return ClassName; }
};

class Flow : public testing::FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // The count and the handlers are static and survive from test to test, so both start over
        // here.
        FakeAgreementScreen::initializations = 0;
        FakeAgreementScreen::Accept().Clear();
        korvet::NetworkReachability::SetForTests(false);
        korvet::FileCache::SetRootForTests(cache.Path());
        WinningDealsManager::Instance().SetListLoader(lists.Loader());
        // Keeps the load order: {0, 1, 2, 3} is a start through the agreement, {0, 2, 3} one that
        // skips it.
        engine::SceneManager::sceneLoaded.Add([this](int index) { loaded.push_back(index); });
        // Both objects are marked to survive scene loads, because the library and the state
        // machine must go on working while scenes 1 to 3 replace this one.
        engine::SceneManager::Register(0, "Boot", [](engine::Scene&) {
            engine::GameObject& library = engine::GameObject::Create("Korvet");
            library.AddComponent<korvet::AppDeclinationManager>();
            library.AddComponent<korvet::ApplicationCallbackProvider>();
            library.AddComponent<korvet::KorvetInitializer>(false);
            engine::DontDestroyOnLoad(&library);
            engine::GameObject& flow = engine::GameObject::Create("StateMachine");
            flow.AddComponent<TimeClock>();
            flow.AddComponent<StateMachine>();
            engine::DontDestroyOnLoad(&flow);
        });
        engine::SceneManager::Register(1, "UserAgreement", [](engine::Scene&) {
            engine::GameObject::Create("Agreement").AddComponent<FakeAgreementScreen>();
        });
        engine::SceneManager::Register(2, "Splash", [](engine::Scene&) {});
        // Each load of the game scene makes a new host, so the board fake is pointed at it before
        // UseBoard runs. eagerTable is read at load time and has to be set before Start.
        engine::SceneManager::Register(3, "Game", [this](engine::Scene&) {
            engine::GameObject& table = engine::GameObject::Create("Board");
            board.host = engine::Handle<testing::HostComponent>(&table.AddComponent<testing::HostComponent>());
            if (eagerTable) table.AddComponent<EagerTable>();
            UseBoard();
        });
    }
    void TearDown() override
    {
        // Handlers left on these static events could call into objects that no longer exist by the
        // next test.
        FakeAgreementScreen::Accept().Clear();
        EndGamePopupEvents::CloseEvent().Clear();
        FlowTest::TearDown();
    }

    // Starts the program's first scene and runs frames until the state machine settles.
    void Start(const std::string& country)
    {
        // The country decides the route: with FR the flow stops at the agreement, with US the
        // terms count as accepted at once. It must be set before the boot scene loads.
        korvet::Native::SetCountryCodeSetting(country);
        engine::SceneManager::LoadScene(0);
        RunLibraryFrames(6);
    }
    // Names run from the bottom of the stack to its top, so settings opened over play read
    // PlayState, SettingsState.
    std::vector<std::string> Stack() const { return StateMachine::Instance()->StackNames(); }
    GameController& Game() { return GameController::Instance(); }
    // Dereferences the current instance, so it may be called only after Start or CreateInstance
    // and not once the manager has been destroyed.
    korvet::ConsentManager& Consent() { return *korvet::ConsentManager::Instance(); }

    korvet::testing::TempDir cache;
    testing::DealLists lists;
    std::vector<int> loaded;
    bool eagerTable = false;
};

TEST_F(Flow, AFirstRunGoesThroughTheAgreementAndDealsAWinnableStandardGameWhateverTheSettings)
{
    // The stored settings ask for winning deals, draw three and Vegas, so the Normal1 list
    // expected below shows that the first deal ignores them.
    SettingsModel stored;
    stored.SetWinningDeals(true);
    stored.GameSettings().SetDraw3(true);
    stored.GameSettings().SetVegasScore(true);
    SaveLoadManager::Instance().SaveSettings(stored.ToValues());

    Start("FR");
    EXPECT_EQ(Stack(), std::vector<std::string>{"ConsentState"});
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    EXPECT_EQ(FakeAgreementScreen::initializations, 1);
    EXPECT_FALSE(Consent().AreTermsAccepted());
    EXPECT_EQ(Game().GameData(), nullptr);

    FakeAgreementScreen::Accept().Invoke();
    EXPECT_TRUE(Consent().AreTermsAccepted());
    EXPECT_EQ(Stack(), std::vector<std::string>{"SplashScreenState"});
    FakeAgreementScreen::Accept().Invoke(); // a second press reaches nobody
    EXPECT_EQ(Stack(), std::vector<std::string>{"SplashScreenState"});

    RunLibraryFrames(6);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    EXPECT_TRUE(korvet::KorvetInitializer::Instance()->ModulesCollected);
    ASSERT_NE(Game().GameData(), nullptr);
    const std::optional<testing::DealLists::Origin> origin = lists.Of(*Game().GameData());
    ASSERT_TRUE(origin.has_value());
    EXPECT_EQ(origin->list, "Normal1");
    EXPECT_GE(origin->completion, 91.0f);
    ASSERT_EQ(lists.paths.size(), 1u);
    EXPECT_EQ(lists.paths[0].rfind("WinningDeals/Normal1/", 0), 0u);
    // Only the choice of the deal is standard: the game itself is still played with the stored
    // draw-three and Vegas flags.
    EXPECT_EQ(Game().GameData()->gameSettings, GameSettingsModel(true, true));
    EXPECT_FALSE(Game().Time().IsRunning());
}

// The table may deal the game before the play state's first update; the lists are found and the
// play state still hears the settings and the win.
TEST_F(Flow, ATableThatDealsFirstStillGetsTheListsAndLeavesPlayListening)
{
    eagerTable = true;
    Start("US");
    ASSERT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    ASSERT_EQ(lists.paths.size(), 1u);
    EXPECT_EQ(lists.paths[0].rfind("WinningDeals/Normal1/", 0), 0u);
    // The stack changes only if the play state subscribed although the game was already
    // initialized when it got its first update.
    Game().OpenSettings();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PlayState", "SettingsState"}));
    SettingsController::Instance().CloseSettings();
    Game().EndGame(true);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PlayState", "GameResultState"}));
}

TEST_F(Flow, AcceptedTermsSkipTheAgreementScene)
{
    korvet::Native::SetCountryCodeSetting("FR");
    korvet::ConsentManager::CreateInstance()->Initialize();
    Consent().AcceptTerms(true);
    engine::Destroy(&Consent().GetGameObject()); // a later run reads the stored terms
    // The destroyed manager goes away during the next frame; Start needs it gone so that the new
    // run's manager reads the stored terms.
    RunFrames(1);
    ASSERT_EQ(korvet::ConsentManager::Instance(), nullptr);

    Start("FR");
    EXPECT_EQ(loaded, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    EXPECT_EQ(FakeAgreementScreen::initializations, 0);
    EXPECT_NE(Game().GameData(), nullptr);
}

TEST_F(Flow, TheSettingsOverPlayStopTheClockAndHideTheFooter)
{
    ads.footer = true;
    Start("US"); // terms accepted automatically
    ASSERT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    Game().UndoLastMove(); // any action starts the clock
    RunFrames(30);
    ASSERT_TRUE(Game().Time().IsRunning());
    ads.calls.clear();

    Game().OpenSettings();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PlayState", "SettingsState"}));
    EXPECT_FALSE(Game().Time().IsRunning());
    EXPECT_EQ(ads.calls, std::vector<std::string>{"footer hide"});
    EXPECT_EQ(screens.Count("settings popup"), 1);
    const float time = Game().Time().TimeData().GameTime();
    RunFrames(60);
    EXPECT_FLOAT_EQ(Game().Time().TimeData().GameTime(), time);

    SettingsController::Instance().CloseSettings();
    EXPECT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    EXPECT_EQ(ads.calls.back(), "footer show");
    EXPECT_FALSE(Game().Time().IsRunning()); // until the next action
    Game().OpenSettings();                   // the play state listens again
    EXPECT_EQ(Stack().size(), 2u);
}

TEST_F(Flow, WithdrawingConsentLeadsBackToTheConsentStateAndTheGameResumesAfterAcceptance)
{
    Start("FR");
    FakeAgreementScreen::Accept().Invoke();
    RunLibraryFrames(6);
    ASSERT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    // Pressing and releasing the top stock card makes the one move that the last check finds
    // again, which tells a resumed game from the same deal started over.
    Game().OnCardClickedDown(Game().GameData()->GetStack(StackType::Buy).Top()->Id);
    Game().OnCardClickedUp(Game().GameData()->GetStack(StackType::Buy).Top()->Id);
    const CardDistribution deal = Game().GameData()->Distribution;

    Game().OpenSettings();
    SettingsController::WithdrawConsentClickedEvent().Invoke();
    EXPECT_FALSE(Consent().AreTermsAccepted());
    // The consent state replaces the entire stack, so neither settings nor play remains
    // underneath.
    EXPECT_EQ(Stack(), std::vector<std::string>{"ConsentState"});
    EXPECT_FALSE(Game().IsInitialized());
    RunLibraryFrames(4);
    EXPECT_EQ(loaded.back(), 1);
    EXPECT_EQ(FakeAgreementScreen::initializations, 2);

    FakeAgreementScreen::Accept().Invoke();
    RunLibraryFrames(6);
    EXPECT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    EXPECT_TRUE(Game().IsInitialized());
    EXPECT_EQ(Game().GameData()->Distribution, deal);
    EXPECT_EQ(Game().Commands().MoveData().MoveCount(), 1);
}

TEST_F(Flow, AWinPushesTheResultStateUntilItsPopupClosesAndAQuitThenDealsANewGame)
{
    korvet::EventManager::CreateInstance();
    int finishedRounds = 0;
    korvet::EventManager::Instance()->GameRoundFinished().Add([&] { ++finishedRounds; });
    Start("US");
    ASSERT_EQ(Stack(), std::vector<std::string>{"PlayState"});

    Game().EndGame(true);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"PlayState", "GameResultState"}));
    EXPECT_EQ(finishedRounds, 1);
    EXPECT_EQ(board.calls.back(), "end game 3");
    EndGamePopupEvents::CloseEvent().Invoke();
    EXPECT_EQ(Stack(), std::vector<std::string>{"PlayState"});

    // A game is stored as won only with its cards on the foundations.
    testing::LayOut(Game(), testing::WonTable);
    testing::GiveFittingHistory(Game());
    Game().Save();
    Game().EndGame(true);
    Game().Save();
    // Confirms that a won game is stored, since otherwise the last check would pass even if the
    // quit wrote nothing.
    ASSERT_TRUE(SaveLoadManager::Instance().LoadGame(std::nullopt)->isWon);
    // The quit replaces the finished game both in memory and in storage, so a later run does not
    // load a game that is already won.
    korvet::ApplicationCallbackProvider::Instance()->ApplicationQuitEventHandler.Invoke();
    EXPECT_FALSE(Game().GameData()->IsWon);
    EXPECT_FALSE(SaveLoadManager::Instance().LoadGame(std::nullopt)->isWon);
}

// The footer waits for the ads module to finish starting, whichever way it finishes.
TEST_F(Flow, TheFooterWaitEndsOnEveryFinishedAdsStatus)
{
    using korvet::ModuleStatus;
    for (const ModuleStatus end : {ModuleStatus::Ready, ModuleStatus::Warning, ModuleStatus::Error, ModuleStatus::Disabled}) {
        SCOPED_TRACE(korvet::ToString(end));
        ads.calls.clear();
        ads.status = std::nullopt;
        // The routine runs on its own, without Start, so a footer call can come only from it.
        board.host->StartRoutine(PlayState::ShowFooterWhenAdsReady());
        RunFrames(3);
        ads.status = ModuleStatus::Initializing;
        RunFrames(3);
        // Neither a missing status nor Initializing may end the wait.
        EXPECT_TRUE(ads.calls.empty());
        ads.status = end;
        RunFrames(2);
        EXPECT_EQ(ads.calls, std::vector<std::string>{"footer show"});
    }
}

TEST_F(Flow, PushingAStateThatIsNotRegisteredChangesNothing)
{
    Start("US");
    StateMachine& machine = *StateMachine::Instance();
    machine.PushState<UnregisteredState>();
    // SwitchTo has to find the new state before it leaves the current one; otherwise the failed
    // switch would empty the stack.
    machine.SwitchTo<UnregisteredState>();
    EXPECT_EQ(Stack(), std::vector<std::string>{"PlayState"});
    machine.RegisterState(std::make_unique<PlayState>(machine)); // a second play state is ignored
    // The machine holds six states after a start; a second play state would make seven.
    EXPECT_EQ(machine.FindDerivedTypes<State>().size(), 6u);
}

// A later run with the terms accepted and consent given or not: the splash turns collection on only
// with consent.
TEST_F(Flow, TheSplashTurnsAnalyticsCollectionOnOnlyWithConsent)
{
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "consent given" : "terms accepted, consent not given");
        if (consent) {
            // The second pass needs a fresh start in the same test body, so the fixture is reset
            // by hand; the framework's own TearDown then matches the last SetUp. Members are not
            // constructed again, so loaded still holds the first pass's scenes.
            TearDown();
            SetUp();
        }
        sdk::AnalyticsCollection::ResetForTests();
        korvet::Native::SetCountryCodeSetting("FR");
        korvet::ConsentManager::CreateInstance()->Initialize();
        // The terms are accepted in both passes; only the argument, the consent itself, differs.
        Consent().AcceptTerms(consent);
        ASSERT_EQ(Consent().IsConsentGiven(), consent);
        engine::Destroy(&Consent().GetGameObject());
        RunFrames(1);

        Start("FR");
        ASSERT_EQ(Stack(), std::vector<std::string>{"PlayState"});
        EXPECT_EQ(sdk::AnalyticsCollection::IsEnabled(), consent);
    }
}

} // namespace
} // namespace solitaire

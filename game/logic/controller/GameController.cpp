/*
 * Runs the course of a game from resuming or dealing through its end to the next deal, and ties it
 * to the view, settings, statistics, analytics and application events. Initialize resumes the
 * stored game and then subscribes the handlers that save and react. NewGame may choose a deal, and
 * InitializeGameData builds the model, resets score, clock and history, and lays out the board;
 * RestoreGame does the same from a record. EndGame settles score and statistics and leaves
 * previousScoreValue for the next cumulative Vegas deal. Settings and statistics come from the
 * attached object, or from the program's singletons when programServices is set.
 */
#include "game/logic/controller/GameController.h"

#include "game/logic/ports/IBoardView.h"
#include "game/logic/ports/ICardRegistry.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/ports/IGameView.h"
#include "game/logic/settings/ILegacyPreferences.h"
#include "game/logic/ports/IPlayerSettings.h"
#include "game/logic/ports/IScreenManager.h"
#include "game/logic/ports/ISoundPlayer.h"
#include "game/logic/rules/MoveUtility.h"
#include "game/logic/save/SaveLoadManager.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/statistics/StatisticsController.h"
#include "engine/core/PreferenceStore.h"
#include "korvet/core/data/JsonNumbers.h"
#include "game/logic/rules/TimeClock.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "engine/core/Log.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"

namespace solitaire {

namespace {
// Never destroyed at exit: the controller's destructor unsubscribes from events that are statics
// of their own and may already be gone by then.
GameController*& ProgramController()
{
    static GameController* instance = nullptr;
    return instance;
}

// Lowest completion asked of the deal list: 50 when the WinningDeals setting is on, 70 after a
// losing streak of at least two games, 91 for the first game.
constexpr float winningDealsMinimumCompletion = 50.0f;
constexpr float loseStreakMinimumCompletion = 70.0f;
constexpr float firstGameMinimumCompletion = 91.0f;
constexpr int loseStreakForWinnableDeal = 2;
} // namespace

GameController::GameController() : timeController(scoreController), commandController(*this)
{
    // The settings are looked up on each call, so a later change of the settings object takes
    // effect; with none the game counts as timed.
    timeController.SetTimedGameSetting([this] {
        const IPlayerSettings* settings = PlayerSettings();
        return !settings || settings->TimeOrMoves();
    });
}

GameController::~GameController()
{
    // Routines and event handlers refer to this object, so both must be gone before its members
    // are.
    StopRoutines();
    UnsubscribeHandlers();
}

GameController& GameController::Instance()
{
    GameController*& instance = ProgramController();
    if (!instance) {
        instance = new GameController();
        // Lets the lookups below fall back on the program's singletons. A controller constructed
        // directly does not get it here, so missing settings or statistics stay null.
        instance->programServices = true;
        // The program's clock follows the scene's frame tick.
        instance->Time().SetClockSource([] { return &TimeClock::Instance().TimeChangeEventHandler; });
    }
    return *instance;
}

void GameController::ResetForTests()
{
    // Deleting runs the destructor, which removes the handlers from the static events; the next
    // Instance() call builds a new controller.
    delete ProgramController();
    ProgramController() = nullptr;
}

void GameController::SetGameView(IGameView* view)
{
    if (view == gameView) return;
    // subscribedGameView remembers which view really holds the handler, so it is removed from that
    // one and never added twice.
    if (subscribedGameView) {
        subscribedGameView->StackClickEventHandler().RemoveAll(this);
        subscribedGameView = nullptr;
    }
    if (!view) StopRoutines(); // they run on the view's object, which is going
    gameView = view;
    // Before Initialize the view is only stored, and SubscribeHandlers connects it later.
    // Afterwards a new view has to be connected here.
    if (initialize && gameView) {
        gameView->StackClickEventHandler().Add(this, &GameController::OnStackClicked);
        subscribedGameView = gameView;
    }
}

void GameController::SetSettings(const SettingsModel* settings)
{
    // One object serves both lookups, Settings() and PlayerSettings(). Null sends both back to
    // their fallbacks.
    settingsModel = settings;
    playerSettings = settings;
}

engine::Event<>& GameController::SettingsClickedEvent()
{
    // A function static, so it exists from the first call on and is shared by all controllers.
    static engine::Event<> event;
    return event;
}

engine::Event<>& GameController::DailyChallengesClickedEvent()
{
    static engine::Event<> event;
    return event;
}

engine::Event<>& GameController::GameFinishedEventHandler()
{
    static engine::Event<> event;
    return event;
}

// ---- Services -------------------------------------------------------------------------------------

const IPlayerSettings* GameController::PlayerSettings() const
{
    // An attached object wins over the singleton. The result may be null, and callers then use
    // default rules.
    if (playerSettings) return playerSettings;
    return programServices ? &SettingsController::Instance().SettingsData() : nullptr;
}

const SettingsModel* GameController::Settings() const
{
    if (settingsModel) return settingsModel;
    return programServices ? &SettingsController::Instance().SettingsData() : nullptr;
}

StatisticsController* GameController::Statistics() const
{
    if (statisticsController) return statisticsController;
    return programServices ? &StatisticsController::Instance() : nullptr;
}

IScreenManager* GameController::Screens() const
{
    // This fallback does not depend on programServices: whichever screen manager is registered is
    // used, and there may be none.
    return screenManager ? screenManager : korvet::ServiceLocator<IScreenManager>::Instance();
}

void GameController::SetHudInteractable(bool interactable)
{
    if (IScreenManager* screens = Screens()) screens->SetHUDInteractable(interactable);
}

// ---- Lifecycle ----------------------------------------------------------------------------------------

void GameController::Initialize()
{
    if (initialize) return;
    // Made before ResumeGame, which can already run the check that follows a move when it loads a
    // game.
    commandController.MoveDoneEventHandler = std::make_unique<engine::Event<>>();
    commandController.MoveDoneEventHandler->Add(this, &GameController::OnMoveDone);
    initialize = true;
    StopRoutines();
    // Dropped before ResumeGame, because LoadGame begins with Save and would otherwise write the
    // old game to storage before reading from it.
    gameData.reset();
    ResumeGame();
    engine::Log::Info("I AM REGISTERING EVENTS");
    SubscribeHandlers();
    // A game stored after it was won offers nothing to play, so a new one is dealt.
    if (gameData && gameData->IsWon) StartDefaultGame(std::nullopt);
}

void GameController::SubscribeHandlers()
{
    // A controller initialized again (after the terms were declined and accepted anew) must not
    // hear every notification twice.
    UnsubscribeHandlers();
    // Without a provider both tokens stay 0, which UnsubscribeHandlers reads as not subscribed.
    if (korvet::ApplicationCallbackProvider* callbacks = korvet::ApplicationCallbackProvider::Instance()) {
        pauseToken = callbacks->ApplicationPauseEventHandler.Add([this](bool paused) { OnApplicationPause(paused); });
        quitToken = callbacks->ApplicationQuitEventHandler.Add([this] { OnApplicationQuit(); });
    }
    // Whatever writes the store to disk (focus lost, a flushing write) takes the moves made since
    // the last save with it, so a session killed after that loses nothing.
    storeSavingToken = engine::PreferenceStore::SavingEventHandler().Add([this] { Save(); });
    if (gameView) {
        gameView->StackClickEventHandler().Add(this, &GameController::OnStackClicked);
        subscribedGameView = gameView;
    }
    GameModel::BuyRebuildCountChangeEventHandler().Add(this, &GameController::OnBuyRebuildCountChanged);
}

void GameController::UnsubscribeHandlers()
{
    if (korvet::ApplicationCallbackProvider* callbacks = korvet::ApplicationCallbackProvider::Instance()) {
        if (pauseToken) callbacks->ApplicationPauseEventHandler.Remove(pauseToken);
        if (quitToken) callbacks->ApplicationQuitEventHandler.Remove(quitToken);
    }
    // Cleared even when the provider is gone, so calling this again is harmless.
    pauseToken = 0;
    quitToken = 0;
    if (storeSavingToken) engine::PreferenceStore::SavingEventHandler().Remove(storeSavingToken);
    storeSavingToken = 0;
    if (subscribedGameView) subscribedGameView->StackClickEventHandler().RemoveAll(this);
    subscribedGameView = nullptr;
    GameModel::BuyRebuildCountChangeEventHandler().RemoveAll(this);
}

void GameController::OnApplicationPause(bool /*paused*/)
{
    // Runs whatever the flag says, so going to the background and coming back both save.
    Save();
}

void GameController::OnApplicationQuit()
{
    Save();
}

void GameController::OnBuyRebuildCountChanged(int /*count*/)
{
    // The event is static and names no game, so the answer is worked out from this controller's
    // own model instead of the count.
    if (boardView) boardView->SetBuyStackAvailable(CanRebuildBuyStack());
}

void GameController::StartDefaultGame(std::optional<CardDistribution> distribution)
{
    if (gameData) {
        // A dated game is saved so it can be continued, while an undated one left unfinished is
        // ended as lost. An undated game already won is passed over, because EndGame(false) would
        // turn its win into a loss.
        if (gameData->Date) {
            Save();
            PauseGameView();
        } else if (!gameData->IsWon) {
            EndGame(false);
        }
    }
    NewGame(std::nullopt, std::move(distribution), std::nullopt);
    Save();
}

void GameController::RestartGame(float /*showInterstitialProbability*/)
{
    if (!gameData) return;
    // Giving up an unfinished game counts as a loss, with or without a date.
    if (!gameData->IsWon) EndGame(false);
    const std::optional<std::string> date = gameData->Date;
    const CardDistribution deal = gameData->Distribution;
    const GameSettingsModel rules = gameData->gameSettings;
    // Passing the old distribution makes NewGame skip its choice of deal, so the same cards come
    // back under the same rules.
    NewGame(date, deal, rules);
}

void GameController::NewGame(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                             std::optional<GameSettingsModel> gameSettings)
{
    // A deal is chosen only when the caller gave neither cards nor a date. The WinningDeals
    // setting goes first and asks for 50, whatever the streak. With it off, a streak of 2 asks for
    // 70, and a streak of 1 leaves the distribution empty.
    if (!distribution && !date) {
        const IPlayerSettings* player = PlayerSettings();
        const GameSettingsModel playerRules = player ? player->CurrentGameSettings() : GameSettingsModel();
        const SettingsModel* settings = Settings();
        std::optional<float> minimumCompletion;
        if (settings && settings->WinningDeals()) {
            minimumCompletion = winningDealsMinimumCompletion;
        } else if (StatisticsController* statistics = Statistics()) {
            // gameData is still the game just left, so the streak is read for the rules it was
            // played under, while the deal is picked for the player's present rules.
            const GameSettingsModel& endedRules = gameData ? gameData->gameSettings : playerRules;
            if (statistics->LoseStreak(endedRules) >= loseStreakForWinnableDeal) {
                minimumCompletion = loseStreakMinimumCompletion;
            }
        }
        if (minimumCompletion) {
            // When the list has no fitting deal, the distribution stays empty and the game is
            // dealt without one.
            if (std::optional<WinningDeal> deal = WinningDealsManager::Instance().GetDeal(playerRules, -1, *minimumCompletion)) {
                distribution = deal->GetDistribution();
            }
        }
    }
    InitializeGameData(std::move(date), std::move(distribution), std::move(gameSettings));
}

void GameController::EndGame(bool won)
{
    if (!gameData) return;
    if (won) {
        // Listeners hear this before IsWon is set and before the time bonus is added.
        GameFinishedEventHandler().Invoke();
        gameData->IsWon = true;
        // Must come before the lines below: the carried score, the statistics and the analytics
        // all read the score with the bonus in it.
        scoreController.ApplyBonusForTimePassed(timeController.TimeData().GameTime());
    } else {
        gameData->IsWon = false;
    }
    const SettingsModel* settings = Settings();
    const bool cumulative = settings ? settings->VegasCumulative() : true;
    // Carries the score over to the next cumulative Vegas deal; any other game sets it to 0.
    // Missing settings count as cumulative. A Vegas game ended at -20 makes the next such deal
    // start 20 lower.
    previousScoreValue = gameData->gameSettings.VegasScore() && cumulative ? scoreController.ScoreData().Value() : 0;
    // A deal left without a single move does not reach the statistics.
    if (commandController.MoveData().MoveCount() > 0) {
        if (StatisticsController* statistics = Statistics()) {
            statistics->AddGameToStatistics(*gameData, scoreController.ScoreData(), timeController.TimeData(),
                                            commandController.MoveData());
        }
    }
    if (won) {
        if (IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance()) {
            analytics->EventGameWin(scoreController.ScoreData().Value(), commandController.MoveData().MoveCount(),
                                    korvet::SaturatingTruncate(timeController.TimeData().GameTime()), gameData->Date);
        }
    }
}

void GameController::OpenSettings()
{
    // Saves before the listeners run, so whatever they do with the game finds its present state
    // stored.
    Save();
    SettingsClickedEvent().Invoke();
}

void GameController::OpenDailyChallenges()
{
    DailyChallengesClickedEvent().Invoke();
}

void GameController::PauseGame()
{
    Save();
    PauseGameView();
}

// ---- Dealing, restoring, saving ---------------------------------------------------------------

void GameController::InitializeGameData(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                                        std::optional<GameSettingsModel> gameSettings)
{
    // Routines of the old game must not act on the new model, so they stop before it is built.
    StopRoutines();
    gameBlockedDisplayed = false;
    PauseGameView();
    const IPlayerSettings* player = PlayerSettings();
    // Rules given by the caller come first, as in a restart, then the player's own, then the
    // defaults.
    const GameSettingsModel settings = gameSettings ? *gameSettings
                                       : player     ? player->CurrentGameSettings()
                                                    : GameSettingsModel();
    gameData = std::make_unique<GameModel>(std::move(date), std::move(distribution), settings);
    if (IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance()) analytics->UpdateGameMode();
    LinkCards();
    scoreController.SetScoreData(ScoreModel(gameData->gameSettings.VegasScore(), gameData->gameSettings.Draw3()));
    timeController.SetTimeData(TimeModel());
    commandController.SetMoveData(MoveModel());
    const SettingsModel* playerChoices = Settings();
    if (gameData->gameSettings.VegasScore() && (!playerChoices || playerChoices->VegasCumulative())) {
        // Added after SetScoreData, which would otherwise overwrite it. The amount stays as the
        // last EndGame or StartFirstGame left it.
        scoreController.AddValueToCurrentScore(previousScoreValue);
    }
    DistributeCards();
    InitializeView();
    // The view hears of the new game only when its cards are dealt and laid out.
    if (gameView) gameView->StartNewGameEvent(*gameData);
    if (programServices) SettingsController::Instance().SentThemeAnalytics();
}

void GameController::DistributeCards()
{
    // The id arithmetic below counts on a full deck; with any other size the cards are left where
    // they are.
    if (!gameData || gameData->Cards().size() != 52) return;
    int next = 51;
    for (int k = 0; k < static_cast<int>(StackUtility::Piles.size()); ++k) {
        StackModel& pile = gameData->GetStack(StackUtility::Piles[k]);
        for (int i = 0; i <= k; ++i) CardUtility::MoveCard(*gameData->CardById(next--), pile);
        // The pile's last card is turned up through FlipCardTo, so an attached board shows it as
        // well.
        FlipCardTo(*pile.Top(), false);
    }
    StackModel& stock = gameData->GetStack(StackType::Buy);
    // The stock gets whatever the piles left over: after seven piles next is 23, so ids 0 to 23
    // move here.
    for (int id = 0; id <= next; ++id) CardUtility::MoveCard(*gameData->CardById(id), stock);
}

void GameController::StartFirstGame()
{
    std::optional<CardDistribution> distribution;
    if (std::optional<WinningDeal> deal =
            WinningDealsManager::Instance().GetDeal(false, false, -1, firstGameMinimumCompletion)) {
        distribution = deal->GetDistribution();
    }
    // The older native app kept a running Vegas score of its own.
    if (const ILegacyPreferences* legacy = korvet::ServiceLocator<ILegacyPreferences>::Instance()) {
        // Read before the deal, because InitializeGameData adds previousScoreValue to the score.
        // It shows only when the rules are Vegas and cumulative.
        if (legacy->HasPreferenceSavedDataForKey("vegasScoreKey")) {
            previousScoreValue = legacy->GetPreferenceInt("vegasScoreKey");
        }
    }
    InitializeGameData(std::nullopt, std::move(distribution), std::nullopt);
}

void GameController::ResumeGame()
{
    const std::optional<std::string> date = SaveLoadManager::Instance().LoadCurrentGame();
    // LoadGame fails both for a missing record and for one that does not validate; either leads to
    // a first game.
    if (!LoadGame(date)) StartFirstGame();
}

bool GameController::LoadGame(const std::optional<std::string>& date)
{
    // The current model is lost once a restore succeeds, so its moves are stored first.
    Save();
    PauseGameView();
    const std::optional<GameDataSaved> record = SaveLoadManager::Instance().LoadGame(date);
    if (!record) return false;
    if (!RestoreGame(*record)) return false;
    // The program may have been closed in the middle of the automatic finish: it goes on at once
    // instead of waiting for a move that no player needs to make.
    CheckGameStateAfterMove();
    return true;
}

bool GameController::RestoreGame(const GameDataSaved& record)
{
    // Checked before routines, flags or model are touched, so a refused record changes nothing
    // here.
    if (std::optional<std::string> error = record.Validate()) {
        korvet::Logger::LogErrorFormat("A saved game that cannot be played was not restored: {0}", *error);
        return false;
    }
    StopRoutines();
    gameBlockedDisplayed = false;
    PauseGameView();
    gameData = std::make_unique<GameModel>(std::nullopt, record);
    if (IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance()) analytics->UpdateGameMode();
    LinkCards();
    // The score is taken from the record as it stands; previousScoreValue is not added, unlike in
    // a new deal.
    scoreController.SetScoreData(ScoreModel(record));
    timeController.SetTimeData(TimeModel(record));
    commandController.SetMoveData(MoveModel(record));
    InitializeView();
    return true;
}

GameDataSaved GameController::BuildSavedGame() const
{
    // Needs a current game, since gameData is dereferenced untested; Save makes sure of it.
    return GameDataSaved(*gameData, scoreController.ScoreData(), timeController.TimeData(), commandController.MoveData());
}

void GameController::Save()
{
    if (!gameData) return;
    SaveLoadManager::Instance().SaveGame(gameData->Date, BuildSavedGame());
}

// ---- Board ------------------------------------------------------------------------------------------

bool GameController::FlipCardTo(CardModel& card, bool faceDown)
{
    // The model decides whether there is anything to do, so turning a card to the side it already
    // shows sends nothing to the board.
    if (card.IsFacedDown == faceDown) return false;
    card.IsFacedDown = faceDown;
    if (boardView) {
        if (!faceDown) boardView->RevealCard(card.Id);
        boardView->RotateCardToOrientation(card.Id, faceDown);
    }
    return true;
}

void GameController::RearrangeStackCards(const StackModel& stack)
{
    if (!boardView) return;
    const engine::Vector3 anchor = boardView->GetStackPosition(stack.stackType);
    const float hudLine = StackUtility::IsPile(stack.stackType) ? boardView->GetHudBottomLineInStack(stack.stackType)
                                                                : StackUtility::NoHudLine;
    // The place depends on both the index and the number of cards, so a stack that gains or loses
    // a card has to be laid out whole.
    for (int i = 0; i < stack.Count(); ++i) {
        boardView->MoveCardToPosition(stack.Cards[i]->Id,
                                      anchor + StackUtility::CardLocalPositionInStack(stack, i, stack.Count(), hudLine));
    }
}

void GameController::RearrangeAllStacks()
{
    if (!gameData) return;
    for (StackType type : GameModel::StackOrder) RearrangeStackCards(gameData->GetStack(type));
}

void GameController::PauseGameView()
{
    // Works on the ids of the model in place, so callers that replace gameData call it first.
    if (!boardView || !gameData) return;
    std::vector<int> ids;
    ids.reserve(gameData->Cards().size());
    for (const CardModel& card : gameData->Cards()) ids.push_back(card.Id);
    boardView->StopAnimations(ids);
}

void GameController::InitializeView()
{
    // HUD and board are set up before the cards are placed, because placing them asks the board
    // for stack positions and the HUD line.
    if (IScreenManager* screens = Screens()) screens->InitializeHUD(IsCurrentGameDailyChallenge());
    if (boardView) boardView->InitializeBoard();
    RearrangeAllStacks();
    if (boardView) boardView->SetBuyStackAvailable(CanRebuildBuyStack());
}

void GameController::PlaySound(SoundType type)
{
    if (soundPlayer) soundPlayer->PlaySound(type);
}

// ---- Rules --------------------------------------------------------------------------------------------

bool GameController::CanRebuildBuyStack() const
{
    // Passes the raw pointer, null before the first game, so MoveUtility receives that case too.
    return MoveUtility::CanRebuildBuyStack(gameData.get());
}

bool GameController::CanAutoCompleteGame() const
{
    return gameData && MoveUtility::CanAutoCompleteGame(*gameData);
}

void GameController::LinkCards()
{
    if (!cardRegistry || !gameData) return;
    std::vector<CardModel*> cards;
    cards.reserve(gameData->Cards().size());
    // These point into the cards of the current model and end with it, so linking is repeated
    // after each new GameModel.
    for (CardModel& card : gameData->Cards()) cards.push_back(&card);
    cardRegistry->LinkCards(cards);
}

} // namespace solitaire

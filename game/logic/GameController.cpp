/*
 * Replaces the current game as a whole and then brings the board in line with it. A deal and a
 * restore take the same path: stop the animations, build a new GameModel, link its cards, give the
 * score, time and command controllers fresh data, and lay out the view. A deal also distributes
 * the cards, while a restore takes everything from the saved record. Services are tested for null
 * before use, so the model works without a board.
 */
#include "game/logic/GameController.h"

#include "game/logic/IBoardView.h"
#include "game/logic/ICardRegistry.h"
#include "game/logic/IPlayerSettings.h"
#include "game/logic/ISoundPlayer.h"
#include "game/logic/MoveUtility.h"
#include "game/logic/SaveLoadManager.h"
#include "game/logic/StackUtility.h"
#include "game/logic/TimeClock.h"
#include "game/logic/WinningDealsManager.h"
#include "korvet/core/Logger.h"

namespace solitaire {

namespace {
std::unique_ptr<GameController>& ProgramController()
{
    static std::unique_ptr<GameController> instance;
    return instance;
}
} // namespace

GameController::GameController() : timeController(scoreController), commandController(*this)
{
    // Looks at playerSettings on each call, so settings attached later count as well; without
    // settings the game is timed.
    timeController.SetTimedGameSetting([this] { return !playerSettings || playerSettings->TimeOrMoves(); });
}

GameController::~GameController() = default;

GameController& GameController::Instance()
{
    std::unique_ptr<GameController>& instance = ProgramController();
    if (!instance) {
        instance = std::make_unique<GameController>();
        // The program's clock follows the scene's frame tick.
        instance->Time().SetClockSource([] { return &TimeClock::Instance().TimeChangeEventHandler; });
    }
    return *instance;
}

void GameController::ResetForTests()
{
    ProgramController().reset();
}

// ---- Dealing, restoring, saving ---------------------------------------------------------------

void GameController::InitializeGameData(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                                        std::optional<GameSettingsModel> gameSettings)
{
    // Needs the old model, whose card ids it passes to the board, so it runs before gameData is
    // replaced.
    PauseGameView();
    const GameSettingsModel settings = gameSettings ? *gameSettings
                                       : playerSettings ? playerSettings->CurrentGameSettings()
                                                        : GameSettingsModel();
    gameData = std::make_unique<GameModel>(std::move(date), std::move(distribution), settings);
    LinkCards();
    scoreController.SetScoreData(ScoreModel(gameData->gameSettings.VegasScore(), gameData->gameSettings.Draw3()));
    timeController.SetTimeData(TimeModel());
    commandController.SetMoveData(MoveModel());
    // The cards must lie in their stacks before InitializeView, which places them by their index
    // in the stack.
    DistributeCards();
    InitializeView();
}

void GameController::DistributeCards()
{
    if (!gameData || gameData->Cards().size() != 52) return;
    // Piles are dealt from the highest id down, pile k taking k + 1 cards: the first gets 51, the
    // second 50 and 49. With seven piles that uses 28 cards, ids 51 to 24, and the stock receives
    // 0 to 23 in rising order.
    int next = 51;
    for (int k = 0; k < static_cast<int>(StackUtility::Piles.size()); ++k) {
        StackModel& pile = gameData->GetStack(StackUtility::Piles[k]);
        for (int i = 0; i <= k; ++i) CardUtility::MoveCard(*gameData->CardById(next--), pile);
        FlipCardTo(*pile.Top(), false);
    }
    StackModel& stock = gameData->GetStack(StackType::Buy);
    for (int id = 0; id <= next; ++id) CardUtility::MoveCard(*gameData->CardById(id), stock);
}

void GameController::StartFirstGame()
{
    std::optional<CardDistribution> distribution;
    if (std::optional<WinningDeal> deal = WinningDealsManager::Instance().GetDeal(false, false, -1, 91.0f)) {
        distribution = deal->GetDistribution();
    }
    InitializeGameData(std::nullopt, std::move(distribution), std::nullopt);
}

void GameController::ResumeGame()
{
    const std::optional<std::string> date = SaveLoadManager::Instance().LoadCurrentGame();
    // False covers both a game that is not stored and a record that fails validation, so either
    // way the player gets a game.
    if (!LoadGame(date)) StartFirstGame();
}

bool GameController::LoadGame(const std::optional<std::string>& date)
{
    // Comes first because RestoreGame drops the current model, and unsaved moves would go with it.
    Save();
    PauseGameView();
    const std::optional<GameDataSaved> record = SaveLoadManager::Instance().LoadGame(date);
    if (!record) return false;
    return RestoreGame(*record);
}

bool GameController::RestoreGame(const GameDataSaved& record)
{
    // Validate returns the reason for a refusal. It runs before anything is touched, so a bad
    // record leaves the running game in place.
    if (std::optional<std::string> error = record.Validate()) {
        korvet::Logger::LogErrorFormat("A saved game that cannot be played was not restored: {0}", *error);
        return false;
    }
    PauseGameView();
    gameData = std::make_unique<GameModel>(std::nullopt, record);
    LinkCards();
    scoreController.SetScoreData(ScoreModel(record));
    timeController.SetTimeData(TimeModel(record));
    commandController.SetMoveData(MoveModel(record));
    InitializeView();
    return true;
}

GameDataSaved GameController::BuildSavedGame() const
{
    // Dereferences gameData without a test; Save checks for a game before calling it.
    return GameDataSaved(*gameData, scoreController.ScoreData(), timeController.TimeData(), commandController.MoveData());
}

void GameController::Save()
{
    if (!gameData) return;
    SaveLoadManager::Instance().SaveGame(gameData->Date, BuildSavedGame());
}

// ---- Board ----------------------------------------------------------------------------------------

bool GameController::FlipCardTo(CardModel& card, bool faceDown)
{
    if (card.IsFacedDown == faceDown) return false;
    card.IsFacedDown = faceDown;
    if (boardView) {
        // The face is revealed before the card turns towards the player; a card turned down needs
        // no reveal.
        if (!faceDown) boardView->RevealCard(card.Id);
        boardView->RotateCardToOrientation(card.Id, faceDown);
    }
    return true;
}

void GameController::RearrangeStackCards(const StackModel& stack)
{
    if (!boardView) return;
    const engine::Vector3 anchor = boardView->GetStackPosition(stack.stackType);
    // Only piles ask the board for a HUD line; the other stacks pass NoHudLine.
    const float hudLine = StackUtility::IsPile(stack.stackType) ? boardView->GetHudBottomLineInStack(stack.stackType)
                                                                : StackUtility::NoHudLine;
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
    if (!boardView || !gameData) return;
    std::vector<int> ids;
    ids.reserve(gameData->Cards().size());
    for (const CardModel& card : gameData->Cards()) ids.push_back(card.Id);
    boardView->StopAnimations(ids);
}

void GameController::InitializeView()
{
    if (boardView) boardView->InitializeBoard();
    // Follows InitializeBoard because it asks the board for stack positions.
    RearrangeAllStacks();
    if (boardView) boardView->SetBuyStackAvailable(CanRebuildBuyStack());
}

void GameController::PlaySound(SoundType type)
{
    if (soundPlayer) soundPlayer->PlaySound(type);
}

// ---- Rules ------------------------------------------------------------------------------------------

bool GameController::CanRebuildBuyStack() const
{
    return MoveUtility::CanRebuildBuyStack(gameData.get());
}

bool GameController::CanAutoCompleteGame() const
{
    return gameData && MoveUtility::CanAutoCompleteGame(*gameData);
}

void GameController::LinkCards()
{
    // Hands over addresses of cards owned by gameData. They end with that model, so this must run
    // after each replacement and before the view is laid out.
    if (!cardRegistry || !gameData) return;
    std::vector<CardModel*> cards;
    cards.reserve(gameData->Cards().size());
    for (CardModel& card : gameData->Cards()) cards.push_back(&card);
    cardRegistry->LinkCards(cards);
}

} // namespace solitaire

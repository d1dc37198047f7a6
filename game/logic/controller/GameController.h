#pragma once

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/rules/CommandController.h"
#include "game/logic/save/GameDataSaved.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/rules/ScoreController.h"
#include "game/logic/ports/SoundType.h"
#include "game/logic/rules/TimeController.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <optional>
#include <string>

namespace solitaire {

class IBoardView;
class ICardRegistry;
class IGameView;
class IPlayerSettings;
class IScreenManager;
class ISoundPlayer;
class SettingsModel;
class StatisticsController;

// The game's spine: holds the current game with its score, clock and command history; deals,
// restores, replays, ends and saves games; turns the player's touches and HUD actions into
// commands; and after every move starts the automatic finish or the blocked-game check.
//
// Instance() is the program's one game: it reads the player's settings and counts finished games
// in the statistics, and it is what the flow starts. A controller made directly is a headless game
// of its own (tools, tests) whose services are only those given to it; each may be missing.
// The board view and the card registry set themselves while the game scene lives and clear
// themselves (null) before they go. Main thread only.
class GameController {
public:
    GameController();
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    static GameController& Instance();
    static void ResetForTests(); // drops the program's game controller

    // ---- Services (not owned; each may be null) -----------------------------------------------
    void SetBoardView(IBoardView* view) { boardView = view; }
    void SetGameView(IGameView* view); // moves the pile-tap subscription along once initialized
    IGameView* GetGameView() const { return gameView; }
    void SetCardRegistry(ICardRegistry* registry) { cardRegistry = registry; }
    void SetSoundPlayer(ISoundPlayer* player) { soundPlayer = player; }
    ISoundPlayer* SoundPlayer() const { return soundPlayer; }
    void SetPlayerSettings(const IPlayerSettings* settings) { playerSettings = settings; }
    void SetSettings(const SettingsModel* settings); // the player's settings, also as IPlayerSettings
    void SetStatistics(StatisticsController* statistics) { statisticsController = statistics; }
    // The screen manager comes from its service slot; a controller made directly can be given one.
    void SetScreenManager(IScreenManager* screens) { screenManager = screens; }
    IScreenManager* GetScreenManager() const { return screenManager; }

    // ---- Events (subscribers stay across games) ---------------------------------------------------
    static engine::Event<>& SettingsClickedEvent();
    static engine::Event<>& DailyChallengesClickedEvent(); // nothing in the game handles it
    static engine::Event<>& GameFinishedEventHandler();    // a won game ends, before it is marked won

    // ---- The current game -------------------------------------------------------------------------
    GameModel* GameData() { return gameData.get(); }             // null before the first deal
    const GameModel* GameData() const { return gameData.get(); }
    ScoreController& Score() { return scoreController; }
    TimeController& Time() { return timeController; }
    CommandController& Commands() { return commandController; }
    const ScoreController& Score() const { return scoreController; }
    const TimeController& Time() const { return timeController; }
    const CommandController& Commands() const { return commandController; }
    bool IsCurrentGameDailyChallenge() const { return gameData && gameData->Date.has_value(); }
    bool IsAutoCompleting() const { return isAutoCompleting; }
    bool GameBlockedDisplayed() const { return gameBlockedDisplayed; }
    int PreviousScoreValue() const { return previousScoreValue; }

    // ---- Lifecycle ----------------------------------------------------------------------------------
    // Once per game screen: restores the saved game (or deals the first one) and subscribes the
    // controller's handlers. A saved won game is replaced by a new one.
    void Initialize();
    bool IsInitialized() const { return initialize; }
    void Reset() { initialize = false; } // the next Initialize runs again

    // A new game (the given deal, else one chosen as below); the game it replaces is ended as
    // lost unless won. Saved at once.
    void StartDefaultGame(std::optional<CardDistribution> distribution);
    // Replays the current deal with the rules it was dealt with; not saved at once.
    void RestartGame(float showInterstitialProbability);
    // The deal of a new game: the given one (or any dated game's) unchanged; otherwise a
    // pre-solved deal of the player's rules of completion 50 or more with the winning-deals
    // setting, or of 70 or more after two straight losses in the ended game's draw mode; else a
    // random deal. Then deals it.
    void NewGame(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                 std::optional<GameSettingsModel> gameSettings);
    // Ends the current game: a win raises GameFinishedEventHandler first, then marks the game won
    // and adds the time bonus. Carries a cumulative Vegas score over, counts a game with moves in
    // the statistics and reports a win.
    void EndGame(bool won);
    void OpenSettings();         // saves, then raises SettingsClickedEvent
    void OpenDailyChallenges();  // raises DailyChallengesClickedEvent
    void PauseGame();            // saves and stops the card animations

    // ---- Dealing, restoring, saving ---------------------------------------------------------------
    // A new game over the deal (random when none) with the rules given, or the player's current
    // ones: fresh score (a cumulative Vegas score carried in), clock (standing) and history, the
    // cards dealt, the board laid out, the game start reported.
    void InitializeGameData(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                            std::optional<GameSettingsModel> gameSettings);
    void DistributeCards();
    // The first game on a device: a pre-solved standard draw-one deal of completion 91 or more,
    // or a random deal when no deal list can be read; the player's rules.
    void StartFirstGame();
    // Takes back a saved game's whole history on a scratch table (no view, sound, statistics or
    // settings) and compares the table it comes to with the deal of its distribution; why the two
    // differ, or none. The record must already hold 52 distinct cards, each in one pile.
    static std::optional<std::string> CheckHistoryLeadsToDeal(const GameDataSaved& record);
    // The stored current game, or else the first game.
    void ResumeGame();
    // Saves the current game, then rebuilds the game stored for the date; false when none is
    // stored (or it cannot be played), with the current game left as it was. A game restored in
    // the middle of its automatic finish goes on finishing.
    bool LoadGame(const std::optional<std::string>& date);
    // Rebuilds game, score, clock and history from a record; false when the record does not pass
    // GameDataSaved::Validate (nothing changes then).
    bool RestoreGame(const GameDataSaved& record);
    GameDataSaved BuildSavedGame() const; // the current game; needs one
    void Save();                          // stores the current game, when there is one

    // ---- Board ------------------------------------------------------------------------------------
    // Turns the card (and its view) to the side; false, doing nothing, when it already shows it.
    bool FlipCardTo(CardModel& card, bool faceDown);
    void RearrangeStackCards(const StackModel& stack);
    void RearrangeAllStacks();
    void PauseGameView();
    void InitializeView();
    void PlaySound(SoundType type);

    // ---- Player input (card ids are the card manager's; positions are screen pixels) -------------
    void OnCardClickedDown(int cardID);
    void OnCardClickedUp(int cardID);
    void OnCardDrag(int cardID, const engine::Vector2& pointer);
    void OnCardDrop(int cardID, const engine::Vector2& pointer);
    void OnStackClicked(StackType stackType); // a tap on a pile's own place; only the stock reacts

    // ---- HUD actions ------------------------------------------------------------------------------
    void UndoLastMove();
    // Shows a suggested move for the hint penalty; false, costing nothing, when there is none.
    bool TryShowHintMove();
    // The hint button: a hint, or when none is found the blocked-game popup (not for a dated game).
    void ShowHintOrBlockedGame();
    // The magic button: when a face-down card can move, the rewarded advert first (the move on
    // the reward) or, with no advert loaded, the move at once; otherwise the not-available notice.
    void RequestWizardMove();
    // The magic move itself; the not-available notice when no face-down card fits anywhere.
    void TryMoveWizard();
    void CancelWizardAds(); // the notice for an advert closed before its reward

    // ---- Moves and what follows them ---------------------------------------------------------------
    // A tapped card: a stock card draws; a card that can be picked up goes (with the cards above
    // it) to the first pile that takes it, or shakes when none does.
    void AutoPlay(CardModel& card);
    void DragCardsFrom(CardModel& card, const engine::Vector2& pointer);
    void OnMoveDone();
    // After a move (or a restore): the automatic finish when it may start, else the blocked-game
    // check when no move is left. At most one blocked-game check waits at a time.
    void CheckGameStateAfterMove();
    engine::Routine C_AutoCompleteGame(float moveDelay);
    engine::Routine C_DelayedDisplayBlockedGamePopup(float delay);

    static constexpr float AutoCompleteMoveDelay = 0.1f;
    static constexpr float BlockedGamePopupDelay = 1.0f;

    // ---- Rules ------------------------------------------------------------------------------------
    bool CanRebuildBuyStack() const;
    bool CanAutoCompleteGame() const;

private:
    void LinkCards();
    void StopRoutines();          // the automatic finish and a waiting blocked-game check
    void SubscribeHandlers();
    void UnsubscribeHandlers();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();
    void OnBuyRebuildCountChanged(int count);
    const IPlayerSettings* PlayerSettings() const;
    const SettingsModel* Settings() const;
    StatisticsController* Statistics() const;
    IScreenManager* Screens() const;
    void SetHudInteractable(bool interactable);
    bool HasAvailableMove() const;

    std::unique_ptr<GameModel> gameData;
    ScoreController scoreController;
    TimeController timeController;
    CommandController commandController;

    bool initialize = false;
    bool isAutoCompleting = false;
    int cardPressedID = -1;
    bool gameBlockedDisplayed = false;
    int previousScoreValue = 0;
    engine::RoutineHandle autoCompleteRoutine;
    engine::RoutineHandle blockedGameRoutine;

    bool programServices = false; // Instance(): settings and statistics are the program's
    IBoardView* boardView = nullptr;
    IGameView* gameView = nullptr;
    IGameView* subscribedGameView = nullptr; // whose pile taps reach OnStackClicked
    ICardRegistry* cardRegistry = nullptr;
    ISoundPlayer* soundPlayer = nullptr;
    const IPlayerSettings* playerSettings = nullptr;
    const SettingsModel* settingsModel = nullptr;
    StatisticsController* statisticsController = nullptr;
    IScreenManager* screenManager = nullptr;
    engine::EventToken pauseToken = 0;
    engine::EventToken quitToken = 0;
    engine::EventToken storeSavingToken = 0;   // the game's record goes into every flush of the store
};

} // namespace solitaire

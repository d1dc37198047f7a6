#pragma once

#include "game/logic/CardDistribution.h"
#include "game/logic/CommandController.h"
#include "game/logic/GameDataSaved.h"
#include "game/logic/GameModel.h"
#include "game/logic/GameSettingsModel.h"
#include "game/logic/ScoreController.h"
#include "game/logic/SoundType.h"
#include "game/logic/TimeController.h"

#include <memory>
#include <optional>
#include <string>

namespace solitaire {

class IBoardView;
class ICardRegistry;
class IPlayerSettings;
class ISoundPlayer;

// The game's spine: holds the current game with its score, clock and command history, deals,
// restores and saves it, and keeps the board in step with the model. Instance() is the program's
// one game; a controller made directly is a headless game of its own (tools, tests), whose
// services may all be missing. Main thread only.
class GameController {
public:
    GameController();
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    static GameController& Instance();
    static void ResetForTests(); // drops the program's game controller

    // ---- Services (not owned; each may be null) ---------------------------------------------
    void SetBoardView(IBoardView* view) { boardView = view; }
    void SetCardRegistry(ICardRegistry* registry) { cardRegistry = registry; }
    void SetSoundPlayer(ISoundPlayer* player) { soundPlayer = player; }
    void SetPlayerSettings(const IPlayerSettings* settings) { playerSettings = settings; }

    // ---- The current game ---------------------------------------------------------------------
    GameModel* GameData() { return gameData.get(); }             // null before the first deal
    const GameModel* GameData() const { return gameData.get(); }
    ScoreController& Score() { return scoreController; }
    TimeController& Time() { return timeController; }
    CommandController& Commands() { return commandController; }
    const ScoreController& Score() const { return scoreController; }
    const TimeController& Time() const { return timeController; }
    const CommandController& Commands() const { return commandController; }

    // ---- Dealing, restoring, saving -------------------------------------------------------------
    // A new game over the deal (random when none) with the rules given, or the player's current
    // ones: fresh score, clock (standing) and history, the cards dealt, the board laid out.
    void InitializeGameData(std::optional<std::string> date, std::optional<CardDistribution> distribution,
                            std::optional<GameSettingsModel> gameSettings);
    void DistributeCards();
    // The first game on a device: a pre-solved standard draw-one deal of completion 91 or more,
    // or a random deal when no deal list can be read; the player's rules.
    void StartFirstGame();
    // The stored current game, or else the first game.
    void ResumeGame();
    // Saves the current game, then rebuilds the game stored for the date; false when none is
    // stored (or it cannot be played), with the current game left as it was.
    bool LoadGame(const std::optional<std::string>& date);
    // Rebuilds game, score, clock and history from a record; false when the record does not pass
    // GameDataSaved::Validate (nothing changes then).
    bool RestoreGame(const GameDataSaved& record);
    GameDataSaved BuildSavedGame() const; // the current game; needs one
    void Save();                          // stores the current game, when there is one

    // ---- Board ----------------------------------------------------------------------------------
    // Turns the card (and its view) to the side; false, doing nothing, when it already shows it.
    bool FlipCardTo(CardModel& card, bool faceDown);
    void RearrangeStackCards(const StackModel& stack);
    void RearrangeAllStacks();
    void PauseGameView();
    void InitializeView();
    void PlaySound(SoundType type);

    // ---- Rules ----------------------------------------------------------------------------------
    bool CanRebuildBuyStack() const;
    bool CanAutoCompleteGame() const;

private:
    void LinkCards();

    std::unique_ptr<GameModel> gameData;
    ScoreController scoreController;
    TimeController timeController;
    CommandController commandController;

    IBoardView* boardView = nullptr;
    ICardRegistry* cardRegistry = nullptr;
    ISoundPlayer* soundPlayer = nullptr;
    const IPlayerSettings* playerSettings = nullptr;
};

} // namespace solitaire

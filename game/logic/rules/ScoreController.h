#pragma once

#include "game/logic/model/MoveType.h"
#include "game/logic/model/ScoreModel.h"

namespace solitaire {

// Scores the running game under standard rules (points for cards home and turned up, penalties
// for undo, hints, recycles, the magic move and the timed game's ten seconds, never below zero)
// or Vegas rules (a debt of 52, five a card home, the magic move's cost, no floor).
// Instance() is the program's game's; headless games own their own.
class ScoreController {
public:
    static constexpr int STANDARD_INITIAL_VALUE = 0;
    static constexpr int STANDARD_SCORE_TO_FOUNDATION = 10;
    static constexpr int SCORE_FROM_FOUNDATION = -15;
    static constexpr int SCORE_DISCARD_TO_PILE = 5;
    static constexpr int SCORE_TURN_CARD_ON_PILE = 5;
    static constexpr int SCORE_UNDO = -2;
    static constexpr int SCORE_WIZARD_PENALTY = -200;
    static constexpr int SCORE_PASS_THROUGH_1_CARD = -100;
    static constexpr int SCORE_PASS_THROUGH_3_CARDS = -20;
    static constexpr int MIN_PASS_THROUGH_PENALTY_1_CARD = 0;
    static constexpr int MIN_PASS_THROUGH_PENALTY_3_CARDS = 3;
    static constexpr int TIMED_GAME_10S_PENALTY = -2;
    static constexpr int HINT_PENALTY = -2;
    static constexpr int VEGAS_INITIAL_VALUE = -52;
    static constexpr int VEGAS_SCORE_TO_FOUNDATION = 5;
    static constexpr int VEGAS_SCORE_WIZARD_PENALTY = -200;

    static ScoreController& Instance(); // the program's game controller's

    ScoreModel& ScoreData() { return scoreData; }
    const ScoreModel& ScoreData() const { return scoreData; }
    void SetScoreData(const ScoreModel& model) { scoreData = model; }

    // Adds; a standard score that falls below zero is then set to zero (two score events).
    void AddValueToCurrentScore(int value);
    void ApplyMoveScore(MoveType moveType, bool isUndo, bool didTurnPileLastCard);
    static int ScoreOfMove(MoveType moveType, bool isUndo, bool didTurnPileLastCard);
    static int VegasScoreForMove(MoveType moveType, bool isUndo);
    // Standard only; rebuildCount is the count after the recycle.
    void ApplyPenaltyForRebuildBuyStack(int rebuildCount);
    int ScoreForRebuildBuyStack(int rebuildCount) const;
    void ApplyPenaltyForTimePassed();        // standard only
    void ApplyPenaltyForHint();              // both scorings
    void ApplyBonusForTimePassed(float seconds); // 700000 / whole seconds once past 25 seconds
    void ResetScore();
    bool VegasCanRebuildBuyStack(int rebuildCount) const;

private:
    ScoreModel scoreData;
};

} // namespace solitaire

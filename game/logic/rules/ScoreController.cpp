/*
 * Turns moves, recycles, hints and elapsed time into changes of one score held in scoreData. Its
 * isVegas flag picks the rule set and isDraw3 the recycle limits, so both must be set before
 * anything is scored. Changes go through AddValueToCurrentScore, which applies the floor;
 * ResetScore alone writes a starting value directly.
 */
#include "game/logic/rules/ScoreController.h"

#include "game/logic/controller/GameController.h"
#include "korvet/core/data/JsonNumbers.h"

namespace solitaire {

ScoreController& ScoreController::Instance()
{
    return GameController::Instance().Score();
}

void ScoreController::AddValueToCurrentScore(int value)
{
    scoreData.SetValue(korvet::SaturatingAdd(scoreData.Value(), value));
    // In standard scoring 10 - 15 is stored as -5 and then becomes 0. Vegas keeps its debt: -52 +
    // 5 = -47.
    if (!scoreData.isVegas && scoreData.Value() < 0) scoreData.SetValue(0);
}

void ScoreController::ApplyMoveScore(MoveType moveType, bool isUndo, bool didTurnPileLastCard)
{
    AddValueToCurrentScore(scoreData.isVegas ? VegasScoreForMove(moveType, isUndo)
                                             : ScoreOfMove(moveType, isUndo, didTurnPileLastCard));
}

int ScoreController::ScoreOfMove(MoveType moveType, bool isUndo, bool didTurnPileLastCard)
{
    // An undo is worth the reverse move plus SCORE_UNDO: a card taken back off a foundation costs
    // what a card taken off it costs, a card put back on a foundation earns what a card put home
    // earns. The magic move's cost is not given back.
    switch (moveType) {
    case MoveType::GAME_MOVE_PILE_TO_FOUNDATION:
    case MoveType::GAME_MOVE_DISCARD_TO_FOUNDATION:
        // Sending a card home and undoing it gives 10, then -15 - 2 = -17, a net loss of 7. A card
        // turned on the source pile adds nothing here.
        return isUndo ? SCORE_FROM_FOUNDATION + SCORE_UNDO : STANDARD_SCORE_TO_FOUNDATION;
    case MoveType::GAME_MOVE_PILE_TO_PILE:
        if (!didTurnPileLastCard) return isUndo ? SCORE_UNDO : 0;
        return isUndo ? -SCORE_TURN_CARD_ON_PILE + SCORE_UNDO : SCORE_TURN_CARD_ON_PILE;
    case MoveType::GAME_MOVE_DISCARD_TO_PILE:
        return isUndo ? -SCORE_DISCARD_TO_PILE + SCORE_UNDO : SCORE_DISCARD_TO_PILE;
    case MoveType::GAME_MOVE_FOUNDATION_TO_PILE:
        // Taking a card off costs 15 and the undo returns 10 - 2 = 8, again a net loss of 7 unless
        // the floor cuts in.
        return isUndo ? STANDARD_SCORE_TO_FOUNDATION + SCORE_UNDO : SCORE_FROM_FOUNDATION;
    case MoveType::GAME_MOVE_WIZARD_TO_FOUNDATION:
    case MoveType::GAME_MOVE_WIZARD_TO_PILE:
        return isUndo ? SCORE_UNDO : SCORE_WIZARD_PENALTY;
    default:
        return isUndo ? SCORE_UNDO : 0;
    }
}

int ScoreController::VegasScoreForMove(MoveType moveType, bool isUndo)
{
    switch (moveType) {
    case MoveType::GAME_MOVE_PILE_TO_FOUNDATION:
    case MoveType::GAME_MOVE_DISCARD_TO_FOUNDATION:
        // Undo carries no charge of its own under Vegas rules: 5 earned, 5 taken back.
        return isUndo ? -VEGAS_SCORE_TO_FOUNDATION : VEGAS_SCORE_TO_FOUNDATION;
    case MoveType::GAME_MOVE_WIZARD_TO_FOUNDATION:
    case MoveType::GAME_MOVE_WIZARD_TO_PILE:
        return isUndo ? 0 : VEGAS_SCORE_WIZARD_PENALTY;
    default:
        return 0;
    }
}

void ScoreController::ApplyPenaltyForRebuildBuyStack(int rebuildCount)
{
    if (scoreData.isVegas) return;
    AddValueToCurrentScore(ScoreForRebuildBuyStack(rebuildCount));
}

int ScoreController::ScoreForRebuildBuyStack(int rebuildCount) const
{
    // The comparison is strict: in draw three recycles 1 to 3 are free and the fourth costs 20,
    // while in draw one the first already costs 100.
    if (scoreData.isDraw3) return rebuildCount > MIN_PASS_THROUGH_PENALTY_3_CARDS ? SCORE_PASS_THROUGH_3_CARDS : 0;
    return rebuildCount > MIN_PASS_THROUGH_PENALTY_1_CARD ? SCORE_PASS_THROUGH_1_CARD : 0;
}

void ScoreController::ApplyPenaltyForTimePassed()
{
    if (scoreData.isVegas) return;
    AddValueToCurrentScore(TIMED_GAME_10S_PENALTY);
}

void ScoreController::ApplyPenaltyForHint()
{
    AddValueToCurrentScore(HINT_PENALTY);
}

void ScoreController::ApplyBonusForTimePassed(float seconds)
{
    // Besides withholding the bonus from very short games, this keeps the divisor at 25 or more. A
    // time of 25.5 seconds is cut to 25 and earns 28000; 100 seconds earn 7000.
    if (seconds <= 25.0f) return;
    AddValueToCurrentScore(700000 / korvet::SaturatingTruncate(seconds));
}

void ScoreController::ResetScore()
{
    scoreData.SetValue(scoreData.isVegas ? VEGAS_INITIAL_VALUE : STANDARD_INITIAL_VALUE);
}

bool ScoreController::VegasCanRebuildBuyStack(int rebuildCount) const
{
    // Holds the same limits as MoveUtility::CanRebuildBuyStack, so the two must change together.
    // It does not look at isVegas; asking makes sense for Vegas games alone.
    return rebuildCount < (scoreData.isDraw3 ? 2 : 0);
}

} // namespace solitaire

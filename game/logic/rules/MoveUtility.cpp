/*
 * Answers questions about the rules from a game's piles and settings, without changing them.
 * Whether a card fits a pile is left to StackUtility::StackAcceptMove; the searches here add the
 * order in which cards and piles are tried, and the first fit wins. The commands use the move
 * class to score and the draw count to size a draw.
 */
#include "game/logic/rules/MoveUtility.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"

#include <algorithm>

namespace solitaire {

MoveType MoveUtility::MoveTypeForStacks(StackType source, StackType target, bool wizardMove)
{
    // The magic move is tested first, because its card comes from a tableau pile and would
    // otherwise be classed as an ordinary pile move.
    if (wizardMove && StackUtility::IsFondation(target)) return MoveType::GAME_MOVE_WIZARD_TO_FOUNDATION;
    if (wizardMove && StackUtility::IsPile(target)) return MoveType::GAME_MOVE_WIZARD_TO_PILE;
    if (StackUtility::IsFondation(source)) return MoveType::GAME_MOVE_FOUNDATION_TO_PILE;
    if (source == StackType::Discard) {
        if (StackUtility::IsFondation(target)) return MoveType::GAME_MOVE_DISCARD_TO_FOUNDATION;
        if (StackUtility::IsPile(target)) return MoveType::GAME_MOVE_DISCARD_TO_PILE;
        // Waste to stock ends here, so undoing a recycle is scored as the undo of a draw.
        return MoveType::GAME_MOVE_DRAW;
    }
    if (StackUtility::IsPile(source)) {
        if (StackUtility::IsFondation(target)) return MoveType::GAME_MOVE_PILE_TO_FOUNDATION;
        if (StackUtility::IsPile(target)) return MoveType::GAME_MOVE_PILE_TO_PILE;
    }
    return MoveType::GAME_MOVE_DRAW;
}

int MoveUtility::DrawCount(const GameModel& game)
{
    // A stock of two gives 2 in draw three, and an empty stock gives 0.
    return std::min(game.GetStack(StackType::Buy).Count(), game.gameSettings.Draw3() ? 3 : 1);
}

bool MoveUtility::CanRebuildBuyStack(const GameModel* game)
{
    if (!game || !game->gameSettings.VegasScore()) return true;
    // The count is the one before the recycle asked about: in draw three 0 and 1 pass and 2 does
    // not. Undoing a recycle does not lower the count, so an undone one still uses up an
    // allowance.
    return game->BuyRebuildCount() < (game->gameSettings.Draw3() ? 2 : 0);
}

std::optional<StackType> MoveUtility::AutoPlayTarget(const GameModel& game, const CardModel& card)
{
    if (!CardUtility::IsCardDraggable(card)) return std::nullopt;
    // Every foundation test looks at the card's own foundation, so the first one that accepts
    // stands for that one.
    for (StackType type : StackUtility::Fondations) {
        if (StackUtility::StackAcceptMove(game, game.GetStack(type), card, false)) return SuitUtility::ToFondation(card.Suit);
    }
    // Just this card is compared with each pile, not the cards above it, so a card in the middle
    // of a run can find a pile here although no foundation takes it.
    for (StackType type : StackUtility::Piles) {
        if (StackUtility::StackAcceptMove(game, game.GetStack(type), card, false)) return type;
    }
    return std::nullopt;
}

std::optional<MoveUtility::WizardMove> MoveUtility::FindWizardMove(const GameModel& game)
{
    for (StackType source : StackUtility::Piles) {
        for (CardModel* candidate : game.GetStack(source).Cards) {
            // Face-up cards are skipped, since those can be moved by ordinary play.
            if (!candidate->IsFacedDown) continue;
            for (StackType type : StackUtility::Piles) {
                if (StackUtility::StackAcceptMove(game, game.GetStack(type), *candidate, false)) return WizardMove{candidate, type};
            }
            for (StackType type : StackUtility::Fondations) {
                if (StackUtility::StackAcceptMove(game, game.GetStack(type), *candidate, false)) return WizardMove{candidate, type};
            }
        }
    }
    return std::nullopt;
}

bool MoveUtility::CanAutoCompleteGame(const GameModel& game)
{
    // A won game can also have an empty stock and waste and no face-down card, so it would pass
    // the tests below.
    if (game.IsWon) return false;
    if (!game.GetStack(StackType::Buy).Empty() || !game.GetStack(StackType::Discard).Empty()) return false;
    for (StackType type : StackUtility::Piles) {
        for (const CardModel* card : game.GetStack(type).Cards) {
            if (card->IsFacedDown) return false;
        }
    }
    return true;
}

} // namespace solitaire

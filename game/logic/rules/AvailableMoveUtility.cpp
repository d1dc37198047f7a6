/*
 * Looks for one useful move by trying a fixed list of strategies and stopping at the first that
 * succeeds. CheckAvailableMove clears the two outputs and hands them to each strategy in turn; a
 * strategy picks candidate cards from the piles and asks CanMoveCard where they could go.
 * CanMoveCard tries a foundation before the tableau, and two strategies filter its answer with
 * that order in mind. The last strategy looks past the playable cards, through the coming draws
 * and the next turn of the waste, and answers with a pile but no card.
 */
#include "game/logic/rules/AvailableMoveUtility.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/rules/MoveUtility.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/rules/StackUtility.h"
#include "game/logic/model/SuitUtility.h"

#include <array>

namespace solitaire {

namespace {

void Clear(CardModel*& firstCardToMove, std::optional<StackType>& targetType)
{
    firstCardToMove = nullptr;
    targetType.reset();
}

// Returns true so that a strategy can fill both outputs and report success in one return
// statement.
bool Answer(CardModel* card, StackType target, CardModel*& firstCardToMove, std::optional<StackType>& targetType)
{
    firstCardToMove = card;
    targetType = target;
    return true;
}

// The index is also the number of hidden cards below the first open one; -1 means the pile is
// empty or wholly face down.
int FirstFaceUpIndex(const StackModel& pile)
{
    for (int i = 0; i < pile.Count(); ++i) {
        if (!pile.Cards[i]->IsFacedDown) return i;
    }
    return -1;
}

} // namespace

bool AvailableMoveUtility::CheckAvailableMove(const GameModel& game, CardModel*& firstCardToMove,
                                              std::optional<StackType>& targetType)
{
    // The order is the priority: uncovering a hidden card comes first, and drawing is suggested
    // only when the five strategies before it fail.
    static constexpr std::array<Strategy, 6> strategies = {
        &CheckAvailableMoveToFreeHiddenCard,
        &CheckAvailableMoveToFreePile,
        &CheckAvailableMoveToMoveDiscardTopCard,
        &CheckAvailableMoveToMoveTopCardToFondations,
        &CheckAvailableMoveToMoveCardToPileToFreeCardToSuit,
        &CheckAvailableMoveToMoveFromAccessibleCardInDiscardAndBuyDraw,
    };
    Clear(firstCardToMove, targetType);
    for (Strategy strategy : strategies) {
        if (strategy(game, firstCardToMove, targetType)) return true;
    }
    // The last strategy can set Buy and still return false, so the outputs are cleared once more.
    Clear(firstCardToMove, targetType);
    return false;
}

std::optional<StackType> AvailableMoveUtility::CanMoveCard(const GameModel& game, const CardModel& card)
{
    const bool hint = card.stack && (card.stack->stackType == StackType::Buy || card.stack->stackType == StackType::Discard);
    // Every foundation test looks at the card's own foundation, so one test stands for all four and
    // the first foundation tried is the answer.
    if (StackUtility::StackAcceptMove(game, game.GetStack(StackUtility::Fondations[0]), card, hint)) {
        return StackUtility::Fondations[0];
    }
    for (StackType type : StackUtility::Piles) {
        if (StackUtility::StackAcceptMove(game, game.GetStack(type), card, hint)) return type;
    }
    return std::nullopt;
}

bool AvailableMoveUtility::CheckAvailableMoveToFreeHiddenCard(const GameModel& game, CardModel*& firstCardToMove,
                                                              std::optional<StackType>& targetType)
{
    Clear(firstCardToMove, targetType);
    for (StackType type : StackUtility::Piles) {
        const StackModel& pile = game.GetStack(type);
        const int first = FirstFaceUpIndex(pile);
        // At 0 nothing hidden lies below, and at -1 there is no open card. With three hidden cards
        // under two open ones, first is 3, and the card tested is the lower open one, which takes
        // the other along.
        if (first <= 0) continue;
        if (const std::optional<StackType> target = CanMoveCard(game, *pile.Cards[first])) {
            return Answer(pile.Cards[first], *target, firstCardToMove, targetType);
        }
    }
    return false;
}

bool AvailableMoveUtility::CheckAvailableMoveToFreePile(const GameModel& game, CardModel*& firstCardToMove,
                                                        std::optional<StackType>& targetType)
{
    Clear(firstCardToMove, targetType);
    for (StackType type : StackUtility::Piles) {
        CardModel* bottom = game.GetStack(type).Bottom();
        // An open bottom card means the whole pile can leave with it. A king is passed over
        // because, by the usual rules, it would need another empty pile, so none would be gained.
        if (!bottom || bottom->IsFacedDown || bottom->Value == SuitUtility::MaxRank) continue;
        if (const std::optional<StackType> target = CanMoveCard(game, *bottom)) {
            return Answer(bottom, *target, firstCardToMove, targetType);
        }
    }
    return false;
}

bool AvailableMoveUtility::CheckAvailableMoveToMoveDiscardTopCard(const GameModel& game, CardModel*& firstCardToMove,
                                                                  std::optional<StackType>& targetType)
{
    Clear(firstCardToMove, targetType);
    CardModel* top = game.GetStack(StackType::Discard).Top();
    if (!top) return false;
    if (const std::optional<StackType> target = CanMoveCard(game, *top)) return Answer(top, *target, firstCardToMove, targetType);
    return false;
}

bool AvailableMoveUtility::CheckAvailableMoveToMoveTopCardToFondations(const GameModel& game, CardModel*& firstCardToMove,
                                                                       std::optional<StackType>& targetType)
{
    Clear(firstCardToMove, targetType);
    static constexpr std::array<StackType, 8> stacks = {StackType::S1, StackType::S2, StackType::S3, StackType::S4,
                                                        StackType::S5, StackType::S6, StackType::S7, StackType::Discard};
    for (StackType type : stacks) {
        CardModel* top = game.GetStack(type).Top();
        if (!top) continue;
        const std::optional<StackType> target = CanMoveCard(game, *top);
        // A tableau answer means the foundation has already refused the card, so the search goes
        // on with the next pile.
        if (target && StackUtility::IsFondation(*target)) return Answer(top, *target, firstCardToMove, targetType);
    }
    return false;
}

bool AvailableMoveUtility::CheckAvailableMoveToMoveCardToPileToFreeCardToSuit(const GameModel& game,
                                                                              CardModel*& firstCardToMove,
                                                                              std::optional<StackType>& targetType)
{
    Clear(firstCardToMove, targetType);
    for (StackType type : StackUtility::Piles) {
        const StackModel& pile = game.GetStack(type);
        // Starts at 1 because the card at index 0 has none under it to free.
        for (int i = 1; i < pile.Count(); ++i) {
            CardModel* card = pile.Cards[i];
            if (card->IsFacedDown) continue;
            // The card under it must be the next card of its foundation (tested first: it is cheaper).
            const CardModel& under = *pile.Cards[i - 1];
            // Foundations grow from the ace without gaps, so the count gives the next rank: with
            // four cards there, only a 5 passes.
            if (under.Value != game.GetStack(SuitUtility::ToFondation(under.Suit)).Count() + 1) continue;
            const std::optional<StackType> target = CanMoveCard(game, *card);
            if (target && StackUtility::IsPile(*target)) return Answer(card, *target, firstCardToMove, targetType);
        }
    }
    return false;
}

bool AvailableMoveUtility::CheckAvailableMoveToMoveFromAccessibleCardInDiscardAndBuyDraw(const GameModel& game,
                                                                                         CardModel*& firstCardToMove,
                                                                                         std::optional<StackType>& targetType)
{
    Clear(firstCardToMove, targetType);
    const int step = game.gameSettings.Draw3() ? 3 : 1;
    const StackModel& stock = game.GetStack(StackType::Buy);
    const StackModel& waste = game.GetStack(StackType::Discard);

    // The cards the coming draws turn up: every step-th card from the top, then the last short draw.
    const int n = stock.Count();
    if (n > 0) {
        // The top of the stock is its last index, and a draw leaves its deepest card on top of the
        // waste. Drawing three from eight cards exposes indices 5 and 2; the two left over end
        // with index 0, tested after the loop. The answer is a draw even when the playable card is
        // several draws away.
        for (int index = n - step; index >= 0; index -= step) {
            if (CanMoveCard(game, *stock.Cards[index])) {
                targetType = StackType::Discard;
                return true;
            }
        }
        if (CanMoveCard(game, *stock.Cards[0])) {
            targetType = StackType::Discard;
            return true;
        }
    }

    // The next pass: the stock from its bottom up, then the waste from its top down, so that the
    // waste's bottom card lies on top. Its last short draw counts too.
    const int wasteCount = waste.Count();
    const int length = n + wasteCount;
    const auto nextPassCard = [&](int index) -> const CardModel& {
        // With two stock cards and three waste cards, indices 0 and 1 are the stock's, 2 is the
        // waste's top and 4 its bottom. Drawing three from these five exposes indices 2 and 0, so
        // the groups can differ from those of the current pass.
        return index < n ? *stock.Cards[index] : *waste.Cards[wasteCount - 1 - (index - n)];
    };
    bool playable = false;
    if (length > 0) {
        for (int index = length - step; index >= 0 && !playable; index -= step) playable = CanMoveCard(game, nextPassCard(index)).has_value();
        if (!playable) playable = CanMoveCard(game, nextPassCard(0)).has_value();
    }
    if (!playable) return false;
    // Stock cards still left have to be drawn before the waste is turned over, so Buy is answered
    // only for an empty stock.
    if (n > 0) {
        targetType = StackType::Discard;
        return true;
    }
    targetType = StackType::Buy;
    return MoveUtility::CanRebuildBuyStack(&game);
}

} // namespace solitaire

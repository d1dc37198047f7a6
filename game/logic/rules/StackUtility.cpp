/*
 * Decides where cards lie within a pile, which pile takes which card and which cards can be picked
 * up, and moves cards between stacks. The acceptance test changes nothing and the moves check no
 * rules, so a caller asks first and moves afterwards.
 */
#include "game/logic/rules/StackUtility.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/GameModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/model/SuitUtility.h"

#include <algorithm>

namespace solitaire {

engine::Vector3 StackUtility::CardLocalPositionInStack(const StackModel& stack, int index, int count, float hudLineY)
{
    const float z = LayoutConstants::cardDistanceZ * static_cast<float>(index + 1);
    if (stack.stackType == StackType::Discard) {
        // The top card sits two offsets out, the one beneath it one, and the rest at zero: with 5
        // cards, index 4 gets 2, index 3 gets 1 and indices 0 to 2 get 0.
        const int above = count - index - 1;
        const float x = above <= 1 ? static_cast<float>(2 - above) * LayoutConstants::discardCardOffsetX : 0.0f;
        return {x, 0.0f, z};
    }
    if (!IsPile(stack.stackType)) return {0.0f, 0.0f, z};

    int firstFaceUp = -1;
    int faceUpCount = 0;
    for (int i = 0; i < stack.Count(); ++i) {
        if (stack.Cards[i]->IsFacedDown) continue;
        if (firstFaceUp < 0) firstFaceUp = i;
        ++faceUpCount;
    }
    const float firstFaceUpY = firstFaceUp < 0 ? 0.0f : std::min(0.0f, LayoutConstants::pileCardOffsetYHided * firstFaceUp);
    // With no face-up card the step is shared out over count cards instead.
    const int shared = faceUpCount > 0 ? faceUpCount : count;
    float faceUpStep = LayoutConstants::pileCardOffsetYLong;
    if (shared > 1) {
        // The room down to the HUD line is split over the gaps, one fewer than the cards. With the
        // line at -4.5, the first face-up card at -1 and 5 cards, that is (-4.5 + 1 + 0.5) / 4 =
        // -0.75, before the limits apply.
        faceUpStep = std::max((hudLineY - firstFaceUpY + 0.5f) / static_cast<float>(shared - 1),
                              LayoutConstants::pileCardOffsetYLong);
        // A HUD line above the first face-up card would give a rising step; keep the cards fanning down.
        faceUpStep = std::min(faceUpStep, LayoutConstants::pileCardOffsetYShort);
    }

    float y = 0.0f;
    for (int j = 0; j < index; ++j) {
        // Each card below index adds the gap that follows it. Places past the stack's present
        // cards count as face up, so a position can be worked out for a card not yet there.
        const bool faceDown = j < stack.Count() && stack.Cards[j]->IsFacedDown;
        y += faceDown ? LayoutConstants::pileCardOffsetYHided : faceUpStep;
    }
    return {0.0f, y, z};
}

bool StackUtility::StackAcceptMove(const GameModel& game, const StackModel& stack, const CardModel& card, bool hint)
{
    if (IsFondation(stack.stackType)) {
        // Only the top card of a stack can go home; a hint waives this and asks about rank and
        // suit alone.
        if (!hint && (!card.stack || card.stack->Top() != &card)) return false;
        // The foundation comes from the card's suit, not from the stack passed in, so the answer
        // is the same for every foundation.
        const StackModel& foundation = game.GetStack(SuitUtility::ToFondation(card.Suit));
        const CardModel* top = foundation.Top();
        if (!top) return card.Value == SuitUtility::MinRank;
        return card.Suit == top->Suit && card.Value == top->Value + 1;
    }
    if (IsPile(stack.stackType)) {
        const CardModel* top = stack.Top();
        // An empty pile takes the highest rank alone. Whether the card is face down is not asked,
        // which lets the magic move use this test.
        if (!top) return card.Value == SuitUtility::MaxRank;
        return SuitUtility::AreSuitDifferentColor(card.Suit, top->Suit) && card.Value == top->Value - 1;
    }
    return false;
}

void CardUtility::MoveCard(CardModel& card, StackModel& target)
{
    // The card leaves its old stack before it joins the new one, so it is never listed twice, and
    // moving it within one stack puts it on top.
    if (card.stack) card.stack->Remove(card);
    target.Add(card);
}

void CardUtility::InsertCard(CardModel& card, int position, StackModel& target)
{
    if (card.stack) card.stack->Remove(card);
    // The position counts without the card itself, so an index noted before the card left is still
    // right when it returns.
    target.Insert(position, card);
}

engine::Vector3 CardUtility::GetCardDragLocalPosition(int i)
{
    return {0.0f, LayoutConstants::cardDragOffsetY * static_cast<float>(i), LayoutConstants::cardDragOffsetZ * static_cast<float>(i)};
}

bool CardUtility::IsCardDraggable(const CardModel& card)
{
    if (!card.stack) return false;
    const StackType type = card.stack->stackType;
    // A face-up tableau card can be picked up from anywhere in its pile, while a foundation or the
    // waste gives up its top card alone.
    if (StackUtility::IsPile(type)) return !card.IsFacedDown;
    if (StackUtility::IsFondation(type) || type == StackType::Discard) return card.stack->Top() == &card;
    return false;
}

} // namespace solitaire

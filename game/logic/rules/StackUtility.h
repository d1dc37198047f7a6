#pragma once

#include "game/logic/model/StackType.h"
#include "engine/math/Vector3.h"

#include <array>
#include <limits>

namespace solitaire {

class CardModel;
class GameModel;
class StackModel;

// Table layout constants, in world units (y up; a card higher in a pile gets a smaller z).
struct LayoutConstants {
    static constexpr float pileCardOffsetYHided = -0.1f;  // step above a face-down tableau card
    static constexpr float pileCardOffsetYLong = -0.4f;   // largest step above a face-up tableau card
    static constexpr float pileCardOffsetYShort = -0.05f; // smallest step above a face-up tableau card
    static constexpr float discardCardOffsetX = 0.2f;     // step of the fanned top cards of the waste
    static constexpr float cardDistanceZ = -1.0f;         // depth step per card in a pile
    static constexpr float cardDragOffsetY = -0.3f;       // vertical step between dragged cards
    static constexpr float cardDragOffsetZ = -1.0f;       // depth step between dragged cards
};

// The groups of piles, pile acceptance and the place of a card inside its pile.
struct StackUtility {
    static constexpr std::array<StackType, 13> StackTypes = {
        StackType::Hearts, StackType::Spades, StackType::Clubs, StackType::Diamonds, StackType::S1,
        StackType::S2,     StackType::S3,     StackType::S4,    StackType::S5,       StackType::S6,
        StackType::S7,     StackType::Buy,    StackType::Discard};
    static constexpr std::array<StackType, 7> Piles = {StackType::S1, StackType::S2, StackType::S3, StackType::S4,
                                                       StackType::S5, StackType::S6, StackType::S7};
    static constexpr std::array<StackType, 4> Fondations = {StackType::Hearts, StackType::Spades, StackType::Clubs,
                                                            StackType::Diamonds};
    static constexpr std::array<StackType, 1> Discard = {StackType::Discard};

    static constexpr bool IsPile(StackType type) { return type >= StackType::S1 && type <= StackType::S7; }
    static constexpr bool IsFondation(StackType type) { return type >= StackType::Hearts && type <= StackType::Diamonds; }

    // A HUD line so far below every pile that face-up cards always take the longest step.
    static constexpr float NoHudLine = -std::numeric_limits<float>::infinity();

    // Where card `index` of a pile laid out for `count` cards lies, relative to the pile's anchor.
    // `hudLineY` is the HUD's bottom line in the pile's local frame; the face-up cards of a tableau
    // pile share the room down to it (plus half a unit), each step between the longest and the
    // shortest face-up step.
    static engine::Vector3 CardLocalPositionInStack(const StackModel& stack, int index, int count,
                                                    float hudLineY = NoHudLine);

    // Whether `stack` of `game` accepts `card`. A foundation test always looks at the card's own
    // suit foundation and, unless `hint`, wants the card on top of its pile; a tableau pile takes a
    // king when empty, else a card of the other colour one lower than its top card; the stock and
    // the waste take nothing. Face-up is not tested here.
    static bool StackAcceptMove(const GameModel& game, const StackModel& stack, const CardModel& card, bool hint);
};

// Moving single cards between piles, and the pick-up rule.
struct CardUtility {
    static void MoveCard(CardModel& card, StackModel& target);                 // off its pile, onto target's top
    static void InsertCard(CardModel& card, int position, StackModel& target); // off its pile, into target at position
    // The offset from the pointer of the i-th dragged card (0 = the grabbed card).
    static engine::Vector3 GetCardDragLocalPosition(int i);
    // A face-up tableau card (with the cards above it), or the top card of a foundation or the waste.
    static bool IsCardDraggable(const CardModel& card);
};

} // namespace solitaire

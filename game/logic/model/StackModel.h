#pragma once

#include "game/logic/model/StackType.h"

#include <vector>

namespace solitaire {

class CardModel;

// One pile: its cards bottom first, the last one on top. Every card of the list names this pile
// in its `stack`; the cards themselves belong to the game's card list.
class StackModel {
public:
    explicit StackModel(StackType type = StackType::None) : stackType(type) {}
    // The same type and its own list of the same cards; the cards' `stack` is left as it is.
    StackModel(const StackModel& other) = default;
    // The cards appended in order, as by Add.
    StackModel(StackType type, const std::vector<CardModel*>& cards);
    StackModel& operator=(const StackModel&) = delete;

    void Add(CardModel& card);                    // on top; sets the card's pile
    void Insert(int position, CardModel& card);   // 0 = bottom, clamped to 0..Count; sets the card's pile
    void Remove(CardModel& card);                 // clears the card's pile only when it names this one

    int Count() const { return static_cast<int>(Cards.size()); }
    bool Empty() const { return Cards.empty(); }
    int IndexOf(const CardModel& card) const;     // -1 when absent
    // The cards from start up to, not including, end (both clamped to the list).
    std::vector<CardModel*> GetRange(int start, int end) const;
    CardModel* Top() const { return Cards.empty() ? nullptr : Cards.back(); }
    CardModel* Bottom() const { return Cards.empty() ? nullptr : Cards.front(); }

    StackType stackType = StackType::None;
    std::vector<CardModel*> Cards;
};

} // namespace solitaire

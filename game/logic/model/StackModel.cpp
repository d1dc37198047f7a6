/*
 * Keeps a pile's card list and the cards' back pointers in step. Add and Insert leave the card in
 * the list of its former pile, so moving a card also takes a Remove on that pile.
 */
#include "game/logic/model/StackModel.h"

#include "game/logic/model/CardModel.h"

#include <algorithm>

namespace solitaire {

StackModel::StackModel(StackType type, const std::vector<CardModel*>& cards) : stackType(type)
{
    Cards.reserve(cards.size());
    for (CardModel* card : cards) {
        if (card) Add(*card);
    }
}

void StackModel::Add(CardModel& card)
{
    Cards.push_back(&card);
    card.stack = this;
}

void StackModel::Insert(int position, CardModel& card)
{
    position = std::clamp(position, 0, Count());
    Cards.insert(Cards.begin() + position, &card);
    card.stack = this;
}

void StackModel::Remove(CardModel& card)
{
    const auto it = std::find(Cards.begin(), Cards.end(), &card);
    if (it != Cards.end()) Cards.erase(it);
    // A card already added elsewhere names its new pile, which a later removal here must not wipe.
    if (card.stack == this) card.stack = nullptr;
}

int StackModel::IndexOf(const CardModel& card) const
{
    const auto it = std::find(Cards.begin(), Cards.end(), &card);
    return it == Cards.end() ? -1 : static_cast<int>(it - Cards.begin());
}

std::vector<CardModel*> StackModel::GetRange(int start, int end) const
{
    start = std::clamp(start, 0, Count());
    // With start as the lower bound, a reversed range such as 5 to 2 comes out empty.
    end = std::clamp(end, start, Count());
    return std::vector<CardModel*>(Cards.begin() + start, Cards.begin() + end);
}

} // namespace solitaire

/*
 * Suggests one next step for a table by trying six strategies in a fixed order and stopping at the
 * first that succeeds. The strategies that move a card pick a candidate place, ask CanMoveCard
 * where it could go and store the result through Found. The last one uses CanMoveCard only as a
 * yes or no for cards that draws would bring up, and stores a draw or a recycle through Action.
 * The layout is only read, and ToAction turns the answer into an action for that same layout.
 */
#include "game/logic/solver/LayoutHintSearch.h"

namespace solitaire {

namespace {

SolverCard CardAt(const SolverLayout& layout, const LayoutHintSearch::Place& place)
{
    if (SolverPile::IsTableau(place.pile)) {
        return layout.tableau[place.pile - 5][place.index];
    }
    return place.pile == SolverPile::Stock ? layout.stock[place.index] : layout.waste[place.index];
}

bool Found(LayoutHintSearch::Answer& answer, const SolverLayout& layout, LayoutHintSearch::Place place, int target)
{
    answer.found = true;
    answer.card = CardAt(layout, place);
    answer.place = place;
    answer.target = target;
    return true;
}

// Clearing the card is how ToAction later tells a draw or recycle from a card move. The flag is
// also the return value, so a strategy can end with this call even when it fails.
bool Action(LayoutHintSearch::Answer& answer, int target, bool found = true)
{
    answer.found = found;
    answer.card.reset();
    answer.target = target;
    return found;
}

} // namespace

const LayoutHintSearch::Strategy LayoutHintSearch::Strategies[6] = {
    &LayoutHintSearch::FreeHiddenCard,
    &LayoutHintSearch::FreePile,
    &LayoutHintSearch::MoveDiscardTopCard,
    &LayoutHintSearch::MoveTopCardToFoundations,
    &LayoutHintSearch::MoveCardToPileToFreeCardToSuit,
    &LayoutHintSearch::DrawOrRecycleForAccessibleCard,
};

LayoutHintSearch::Answer LayoutHintSearch::CheckAvailableMove(const SolverLayout& layout, const SolverRules& rules)
{
    for (Strategy strategy : Strategies) {
        // Each strategy gets a fresh answer, because a failing one may have written to its own: a
        // recycle the rules forbid still sets the target.
        Answer answer;
        if (strategy(layout, rules, answer)) {
            return answer;
        }
    }
    return Answer{};
}

int LayoutHintSearch::CanMoveCard(const SolverLayout& layout, const Place& place)
{
    const SolverCard card = CardAt(layout, place);
    const bool hint = place.pile == SolverPile::Stock || place.pile == SolverPile::Waste;
    // A covered tableau card cannot go home, while a stock or waste card is judged as if it were
    // already on top.
    const bool onTop = SolverPile::IsTableau(place.pile)
        && place.index == static_cast<int>(layout.tableau[place.pile - 5].size()) - 1;
    if ((hint || onTop) && layout.foundation[CardSuitIndex(card)] + 1 == CardRank(card)) {
        return SolverPile::Foundation(1);
    }
    for (int pile = 0; pile < 7; ++pile) {
        const auto& cards = layout.tableau[pile];
        // The leftmost fitting pile wins, and an empty pile takes only a king.
        if (cards.empty() ? CardRank(card) == 13 : CardFitsOn(card, cards.back())) {
            return SolverPile::Tableau(pile);
        }
    }
    return 0;
}

bool LayoutHintSearch::FreeHiddenCard(const SolverLayout& layout, const SolverRules&, Answer& answer)
{
    for (int pile = 0; pile < 7; ++pile) {
        // The face-down count is also the index of the lowest face-up card: with 3 face down in a
        // pile of 5, the run of 2 from index 3 moves and uncovers index 2.
        const int first = layout.faceDown[pile];
        if (first <= 0 || first >= static_cast<int>(layout.tableau[pile].size())) {
            continue;
        }
        const Place place{SolverPile::Tableau(pile), first};
        if (const int target = CanMoveCard(layout, place)) {
            return Found(answer, layout, place, target);
        }
    }
    return false;
}

bool LayoutHintSearch::FreePile(const SolverLayout& layout, const SolverRules&, Answer& answer)
{
    for (int pile = 0; pile < 7; ++pile) {
        const auto& cards = layout.tableau[pile];
        // A king at the bottom is skipped, since moving it to another empty pile would gain no
        // free pile.
        if (cards.empty() || layout.faceDown[pile] > 0 || CardRank(cards[0]) == 13) {
            continue;
        }
        const Place place{SolverPile::Tableau(pile), 0};
        if (const int target = CanMoveCard(layout, place)) {
            return Found(answer, layout, place, target);
        }
    }
    return false;
}

bool LayoutHintSearch::MoveDiscardTopCard(const SolverLayout& layout, const SolverRules&, Answer& answer)
{
    if (layout.waste.empty()) {
        return false;
    }
    const Place place{SolverPile::Waste, static_cast<int>(layout.waste.size()) - 1};
    if (const int target = CanMoveCard(layout, place)) {
        return Found(answer, layout, place, target);
    }
    return false;
}

bool LayoutHintSearch::MoveTopCardToFoundations(const SolverLayout& layout, const SolverRules&, Answer& answer)
{
    for (int pile = 0; pile < 8; ++pile) {
        const bool waste = pile == 7;
        const int size = static_cast<int>(waste ? layout.waste.size() : layout.tableau[pile].size());
        if (size == 0) {
            continue;
        }
        const Place place{waste ? SolverPile::Waste : SolverPile::Tableau(pile), size - 1};
        const int target = CanMoveCard(layout, place);
        // CanMoveCard tries the foundation first, so a tableau target here means the card cannot
        // go home yet.
        if (SolverPile::IsFoundation(target)) {
            return Found(answer, layout, place, target);
        }
    }
    return false;
}

bool LayoutHintSearch::MoveCardToPileToFreeCardToSuit(const SolverLayout& layout, const SolverRules&, Answer& answer)
{
    for (int pile = 0; pile < 7; ++pile) {
        const auto& cards = layout.tableau[pile];
        // Starting at 1 guarantees a card underneath, and starting at the face-down count keeps
        // the moved cards face up.
        for (int i = std::max(1, layout.faceDown[pile]); i < static_cast<int>(cards.size()); ++i) {
            const SolverCard under = cards[i - 1];
            // With hearts home up to 4, only the five of hearts passes; a black four lying on it
            // may then move to a red five elsewhere.
            if (CardRank(under) != layout.foundation[CardSuitIndex(under)] + 1) {
                continue;
            }
            const Place place{SolverPile::Tableau(pile), i};
            const int target = CanMoveCard(layout, place);
            if (SolverPile::IsTableau(target)) {
                return Found(answer, layout, place, target);
            }
        }
    }
    return false;
}

bool LayoutHintSearch::DrawOrRecycleForAccessibleCard(const SolverLayout& layout, const SolverRules& rules, Answer& answer)
{
    const int step = rules.drawCount == 3 ? 3 : 1;
    const int n = static_cast<int>(layout.stock.size());
    if (n > 0) {
        // The top of the stock is its last card, so these are the cards successive draws leave
        // uppermost. Drawing three from 8 cards shows indices 5 and 2; the last, short draw ends
        // on index 0, which the check after the loop covers.
        for (int index = n - step; index >= 0; index -= step) {
            if (CanMoveCard(layout, Place{SolverPile::Stock, index})) {
                return Action(answer, SolverPile::Waste);
            }
        }
        if (CanMoveCard(layout, Place{SolverPile::Stock, 0})) {
            return Action(answer, SolverPile::Waste);
        }
    }
    // The next pass: the stock from its bottom up, then the waste from its top down.
    const int wasteCount = static_cast<int>(layout.waste.size());
    const int length = n + wasteCount;
    auto nextPass = [&](int index) {
        // With 2 stock and 3 waste cards, index 4 gives waste index 0: the oldest waste card is on
        // top after the turn.
        return index < n ? Place{SolverPile::Stock, index} : Place{SolverPile::Waste, wasteCount - 1 - (index - n)};
    };
    bool playable = false;
    if (length > 0) {
        for (int index = length - step; index >= 0 && !playable; index -= step) {
            playable = CanMoveCard(layout, nextPass(index)) != 0;
        }
        if (!playable) {
            playable = CanMoveCard(layout, nextPass(0)) != 0;
        }
    }
    if (!playable) {
        return false;
    }
    // The waste can be turned only once the stock is empty, so a card due in the next pass still
    // calls for a draw now.
    if (n > 0) {
        return Action(answer, SolverPile::Waste);
    }
    return Action(answer, SolverPile::Stock, rules.CanRecycle(layout.recycleCount));
}

std::optional<SolverAction> LayoutHintSearch::Answer::ToAction(const SolverLayout& layout) const
{
    if (!found) {
        return std::nullopt;
    }
    if (!card) {
        return target == SolverPile::Stock ? SolverAction::Recycle() : SolverAction::Draw();
    }
    const int to = SolverPile::IsFoundation(target) ? CardSuit(*card) : target;
    // A tableau card takes everything above it along: index 4 in a pile of 6 moves 2 cards.
    const int count = SolverPile::IsTableau(place.pile)
        ? static_cast<int>(layout.tableau[place.pile - 5].size()) - place.index
        : 1;
    return SolverAction::Move(place.pile, to, *card, count);
}

} // namespace solitaire

/*
 * Turns deal texts into full card tables, plays single actions on them and checks that a table is
 * sound. A text passes through ParseDeal into Dealt, which lays out the piles; from then on Apply
 * changes the table one action at a time. Piles go by one numbering: 1 to 4 are the foundations in
 * suit order, 5 to 11 the tableau, 12 the stock and 13 the waste, hence the offsets of 1 and 5 in
 * the indexing. Foundations are held as counts only, so the cards on them are implied by suit and
 * rank.
 */
#include "game/logic/solver/SolverLayout.h"

#include <algorithm>

namespace solitaire {

namespace {

// Zero marks a character that is no rank, which ParseDeal relies on to reject it; lower-case
// letters and '1' fall there too.
int RankOfChar(char c)
{
    switch (c) {
    case 'A': return 1;
    case 'T': return 10;
    case 'J': return 11;
    case 'Q': return 12;
    case 'K': return 13;
    default: return (c >= '2' && c <= '9') ? c - '0' : 0;
    }
}

int SuitOfChar(char c)
{
    switch (c) {
    case 'H': return 1;
    case 'S': return 2;
    case 'C': return 3;
    case 'D': return 4;
    default: return 0;
    }
}

std::string PileName(int pile)
{
    static const char* const names[] = {"?", "FH", "FS", "FC", "FD", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "stock", "waste"};
    return (pile >= 0 && pile <= 13) ? names[pile] : "?";
}

} // namespace

char SolverRankChar(int rank)
{
    static const char chars[] = "?A23456789TJQK";
    return (rank >= 1 && rank <= 13) ? chars[rank] : '?';
}

char SolverSuitChar(int suit)
{
    static const char chars[] = "?HSCD";
    return (suit >= 1 && suit <= 4) ? chars[suit] : '?';
}

std::string SolverAction::ToString() const
{
    switch (kind) {
    case Kind::Draw: return "draw";
    case Kind::Recycle: return "recycle";
    case Kind::Move: break;
    }
    // A run of three headed by the king of hearts, from pile 5 to pile 8, reads "KH x3 S1->S4".
    std::string text{SolverRankChar(CardRank(card)), SolverSuitChar(CardSuit(card))};
    if (count > 1) {
        text += " x" + std::to_string(count);
    }
    return text + " " + PileName(from) + "->" + PileName(to);
}

std::optional<std::array<SolverCard, 52>> SolverLayout::ParseDeal(std::string_view deal)
{
    // 52 tokens of two characters joined by single commas: 52 * 3 - 1 characters.
    if (deal.size() != 52 * 3 - 1) {
        return std::nullopt;
    }
    std::array<SolverCard, 52> cards{};
    std::array<bool, 52> seen{};
    for (int k = 0; k < 52; ++k) {
        // Token k starts at k * 3, so the comma before it sits at k * 3 - 1: token 1 is at 3 and
        // 4, its comma at 2.
        if (k > 0 && deal[k * 3 - 1] != ',') {
            return std::nullopt;
        }
        const int rank = RankOfChar(deal[k * 3]);
        const int suit = SuitOfChar(deal[k * 3 + 1]);
        if (rank == 0 || suit == 0) {
            return std::nullopt;
        }
        const SolverCard card = MakeSolverCard(suit, rank);
        // With 52 valid tokens and no duplicate, no card can be missing either, so this test alone
        // proves a full deck.
        if (seen[card]) {
            return std::nullopt;
        }
        seen[card] = true;
        cards[k] = card;
    }
    return cards;
}

std::string SolverLayout::DealText(const std::array<SolverCard, 52>& cards)
{
    std::string text;
    text.reserve(52 * 3);
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (k > 0) {
            text += ',';
        }
        text += SolverRankChar(CardRank(cards[k]));
        text += SolverSuitChar(CardSuit(cards[k]));
    }
    return text;
}

SolverLayout SolverLayout::Dealt(const std::array<SolverCard, 52>& cards)
{
    SolverLayout layout;
    // Counts down through 28 tokens (1 + 2 + ... + 7), from 51 to 24, leaving exactly tokens 0 to
    // 23 for the stock.
    int next = 51;
    for (int pile = 0; pile < 7; ++pile) {
        for (int k = 0; k <= pile; ++k) {
            layout.tableau[pile].push_back(cards[next--]);
        }
        layout.faceDown[pile] = pile;
    }
    layout.stock.assign(cards.begin(), cards.begin() + 24);
    return layout;
}

std::optional<SolverLayout> SolverLayout::FromDeal(std::string_view deal)
{
    const auto cards = ParseDeal(deal);
    if (!cards) {
        return std::nullopt;
    }
    return Dealt(*cards);
}

int SolverLayout::FoundationCount() const
{
    return foundation[0] + foundation[1] + foundation[2] + foundation[3];
}

bool SolverLayout::CanAutoFinish() const
{
    if (!stock.empty() || !waste.empty()) {
        return false;
    }
    // An empty pile has a face-down count of 0 and so passes.
    return std::all_of(faceDown.begin(), faceDown.end(), [](int down) { return down == 0; });
}

bool SolverLayout::IsConsistent() const
{
    std::array<int, 52> seen{};
    for (int pile = 0; pile < 7; ++pile) {
        const auto& cards = tableau[pile];
        // A pile with cards must show at least one, and an empty pile must have a count of 0.
        if (faceDown[pile] < 0 || faceDown[pile] > static_cast<int>(cards.size())
            || (!cards.empty() && faceDown[pile] == static_cast<int>(cards.size()))) {
            return false;
        }
        for (std::size_t k = 0; k < cards.size(); ++k) {
            if (cards[k] >= 52) {
                return false;
            }
            ++seen[cards[k]];
            // The lowest face-up card is exempt, as it may lie on any face-down card. Starting
            // above it also keeps k - 1 from going below 0.
            if (static_cast<int>(k) > faceDown[pile] && !CardFitsOn(cards[k], cards[k - 1])) {
                return false;
            }
        }
    }
    for (const auto* list : {&stock, &waste}) {
        for (SolverCard card : *list) {
            if (card >= 52) {
                return false;
            }
            ++seen[card];
        }
    }
    for (int suit = 0; suit < 4; ++suit) {
        // Tested before the loop below, whose ranks would otherwise run past 13 and index outside
        // the suit.
        if (foundation[suit] < 0 || foundation[suit] > 13) {
            return false;
        }
        for (int rank = 1; rank <= foundation[suit]; ++rank) {
            ++seen[MakeSolverCard(suit + 1, rank)];
        }
    }
    // A missing card leaves 0 and a duplicate 2 or more, so both fail.
    return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; });
}

void SolverLayout::TurnTopCard(int pile)
{
    const int size = static_cast<int>(tableau[pile].size());
    // Acts only when no face-up card is left: with 3 cards all face down, the count drops to 2. An
    // emptied pile already has a count of 0.
    if (size > 0 && faceDown[pile] >= size) {
        faceDown[pile] = size - 1;
    }
}

bool SolverLayout::Apply(const SolverAction& action, const SolverRules& rules)
{
    switch (action.kind) {
    case SolverAction::Kind::Draw: {
        if (stock.empty()) {
            return false;
        }
        // A packet of up to drawCount cards turned over together: the stock's top card ends
        // lowest in the waste.
        const int n = std::min<int>(static_cast<int>(stock.size()), rules.drawCount);
        for (int k = 0; k < n; ++k) {
            waste.push_back(stock.back());
            stock.pop_back();
        }
        return true;
    }
    case SolverAction::Kind::Recycle:
        if (!stock.empty() || waste.empty() || !rules.CanRecycle(recycleCount)) {
            return false;
        }
        // Reversed so the next pass draws in the same order: a waste of a, b, c becomes a stock of
        // c, b, a, with a drawn first again.
        stock.assign(waste.rbegin(), waste.rend());
        waste.clear();
        ++recycleCount;
        return true;
    case SolverAction::Kind::Move: break;
    }

    const SolverCard card = action.card;
    if (card >= 52 || action.count < 1 || action.from == action.to) {
        return false;
    }
    // Where the run comes from.
    std::vector<SolverCard> run;
    if (SolverPile::IsTableau(action.from)) {
        const auto& pile = tableau[action.from - 5];
        // The count is compared first, so the subtraction that finds the run's lowest card can't
        // go below zero, even for an empty pile.
        if (action.count > FaceUpCount(action.from - 5) || pile[pile.size() - action.count] != card) {
            return false;
        }
        run.assign(pile.end() - action.count, pile.end());
    } else if (action.from == SolverPile::Waste) {
        if (action.count != 1 || waste.empty() || waste.back() != card) {
            return false;
        }
        run.push_back(card);
    } else if (SolverPile::IsFoundation(action.from)) {
        const int suit = action.from - 1;
        if (action.count != 1 || CardSuitIndex(card) != suit || foundation[suit] != CardRank(card)) {
            return false;
        }
        run.push_back(card);
    } else {
        return false;
    }
    // Whether the target takes it.
    if (SolverPile::IsFoundation(action.to)) {
        // Since a card taken from a foundation is of that foundation's suit, its only possible
        // target here is the pile it came from, which was refused above.
        if (action.count != 1 || action.to != CardSuit(card) || foundation[CardSuitIndex(card)] + 1 != CardRank(card)) {
            return false;
        }
    } else if (SolverPile::IsTableau(action.to)) {
        const auto& target = tableau[action.to - 5];
        // Only the run's lowest card is tested; the cards above it are taken to be in sequence
        // already, as IsConsistent demands.
        if (target.empty() ? CardRank(card) != 13 : !CardFitsOn(card, target.back())) {
            return false;
        }
    } else {
        return false;
    }

    // Nothing has been changed up to here, so each refusal above leaves the table as it was. From
    // here on the move can't be refused.
    if (SolverPile::IsTableau(action.from)) {
        auto& pile = tableau[action.from - 5];
        pile.resize(pile.size() - action.count);
        // Has to follow the resize, because it compares the face-down count with the new size.
        TurnTopCard(action.from - 5);
    } else if (action.from == SolverPile::Waste) {
        waste.pop_back();
    } else {
        --foundation[action.from - 1];
    }
    if (SolverPile::IsFoundation(action.to)) {
        ++foundation[action.to - 1];
    } else {
        auto& target = tableau[action.to - 5];
        // The target's face-down count stays as it is, so the added cards all count as face up.
        target.insert(target.end(), run.begin(), run.end());
    }
    return true;
}

} // namespace solitaire

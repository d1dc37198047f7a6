#pragma once

#include "game/logic/model/Suit.h"

#include <functional>
#include <string>
#include <vector>

namespace solitaire {

class CardModel;

// One deal as text: 52 two-character tokens (rank "A23456789TJQK", suit "HSCD") joined by ","
// with no spaces. Token k is card id k. Dealt out, S1 gets card 51, S2 cards 50 and 49, ...,
// S7 cards 30 to 24, and the stock cards 0 to 23 (23 on top).
class CardDistribution {
public:
    // Uniform integer in [min, max), as the platform's shared generator gives it.
    using RandomRange = std::function<int(int min, int max)>;

    CardDistribution() = default;
    explicit CardDistribution(std::string cardNames) : cardNames(std::move(cardNames)) {}

    // A fresh deal: the ordered deck (hearts, spades, clubs, diamonds, each ace to king) shuffled
    // by repeated selection; the choices come from the engine's shared generator.
    static CardDistribution Random();
    static CardDistribution Random(const RandomRange& range);
    static CardDistribution FromCards(const std::vector<CardModel>& cards);
    static CardDistribution FromCards(const std::vector<CardModel*>& cards);

    // One new face-down card per token, in token order (the list index is the card id).
    std::vector<CardModel> ToCards() const;
    const std::string& ToString() const { return cardNames; }
    // 52 tokens of two characters, every rank of every suit exactly once.
    bool IsValid() const;

    static char ValueToChar(int value);  // 1 A, 10 T, 11 J, 12 Q, 13 K, else the first decimal digit
    static char SuitToChar(Suit suit);   // H, C, D; any other value S
    static int CharToValue(char c);      // A 1, T 10, J 11, Q 12, K 13, else c - '0'
    static Suit CharToSuit(char c);      // H, C, D; any other character Spades
    static std::string CardToString(const CardModel& card);
    static CardModel StringToCard(const std::string& token); // face down; characters after the second ignored

    bool operator==(const CardDistribution&) const = default;

    std::string cardNames;
};

} // namespace solitaire

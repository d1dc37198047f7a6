/*
 * Converts a deal between its comma-separated text and card lists, makes shuffled deals and checks
 * deal text. The character helpers accept any input and map unknown characters to some value, so
 * ToCards reports no errors; IsValid is the strict test to run before relying on text from
 * elsewhere. Token order is kept in both directions, because a card's position is its id.
 */
#include "game/logic/deals/CardDistribution.h"

#include "game/logic/model/CardModel.h"
#include "game/logic/model/SuitUtility.h"
#include "engine/core/Random.h"

#include <array>

namespace solitaire {

namespace {
// This order sets the deck before shuffling, so changing it changes the deal that a given series
// of random choices produces.
constexpr std::array<Suit, 4> deckSuits = {Suit::Hearts, Suit::Spades, Suit::Clubs, Suit::Diamonds};
}

CardDistribution CardDistribution::Random()
{
    return Random([](int min, int max) { return engine::Random::Range(min, max); });
}

// Each chosen card leaves the list, so none can repeat and the loop ends after 52 picks. A
// generator that keeps returning 0 yields the unshuffled deck: "AH,2H,3H" and so on to "KD".
CardDistribution CardDistribution::Random(const RandomRange& range)
{
    std::vector<std::string> remaining;
    remaining.reserve(52);
    for (Suit suit : deckSuits) {
        for (int value = SuitUtility::MinRank; value <= SuitUtility::MaxRank; ++value) {
            // The braces make a string of these two characters; parentheses would select the
            // constructor taking a count and a fill character.
            remaining.push_back(std::string{ValueToChar(value), SuitToChar(suit)});
        }
    }
    std::string text;
    text.reserve(52 * 3);
    while (!remaining.empty()) {
        int k = range(0, static_cast<int>(remaining.size()));
        // Falling back to 0 keeps the index inside the list and still uses up a card, so even a
        // bad generator gives a full deal.
        if (k < 0 || k >= static_cast<int>(remaining.size())) k = 0; // a generator outside its range
        if (!text.empty()) text += ',';
        text += remaining[k];
        remaining.erase(remaining.begin() + k);
    }
    return CardDistribution(std::move(text));
}

CardDistribution CardDistribution::FromCards(const std::vector<CardModel>& cards)
{
    std::string text;
    for (const CardModel& card : cards) {
        if (!text.empty()) text += ',';
        text += CardToString(card);
    }
    return CardDistribution(std::move(text));
}

// The pointers must not be null, as each is dereferenced.
CardDistribution CardDistribution::FromCards(const std::vector<CardModel*>& cards)
{
    std::string text;
    for (const CardModel* card : cards) {
        if (!text.empty()) text += ',';
        text += CardToString(*card);
    }
    return CardDistribution(std::move(text));
}

std::vector<CardModel> CardDistribution::ToCards() const
{
    std::vector<CardModel> cards;
    std::size_t start = 0;
    // The <= lets a trailing comma produce one more, empty token. Empty text likewise gives one
    // card, not an empty list.
    while (start <= cardNames.size()) {
        std::size_t end = cardNames.find(',', start);
        if (end == std::string::npos) end = cardNames.size();
        cards.push_back(StringToCard(cardNames.substr(start, end - start)));
        start = end + 1;
    }
    return cards;
}

bool CardDistribution::IsValid() const
{
    // 52 tokens of two characters and 51 commas make 155 characters. With the length fixed, the
    // highest index read below is 51 * 3 + 1 = 154.
    if (cardNames.size() != 52 * 3 - 1) return false;
    std::array<bool, 52> seen{};
    for (int k = 0; k < 52; ++k) {
        const char rank = cardNames[k * 3];
        const char suit = cardNames[k * 3 + 1];
        if (k < 51 && cardNames[k * 3 + 2] != ',') return false;
        const int value = CharToValue(rank);
        // Converting back catches characters that only look like a rank: '1' becomes 1, but 1 is
        // written 'A', so '1' is refused.
        if (value < SuitUtility::MinRank || value > SuitUtility::MaxRank || ValueToChar(value) != rank) return false;
        // CharToSuit turns unknown letters into Spades, so without this test "AX" would count as
        // the ace of spades.
        if (suit != 'H' && suit != 'S' && suit != 'C' && suit != 'D') return false;
        // Gives each card its own slot from 0 to 51, provided the Suit values run from 1 to 4. A
        // queen (12) of the suit numbered 2 lands on 13 + 12 - 1 = 24.
        const int index = (static_cast<int>(CharToSuit(suit)) - 1) * 13 + value - 1;
        if (seen[index]) return false;
        seen[index] = true;
    }
    return true;
}

char CardDistribution::ValueToChar(int value)
{
    switch (value) {
    case 1: return 'A';
    case 10: return 'T';
    case 11: return 'J';
    case 12: return 'Q';
    case 13: return 'K';
    // For 2 to 9 this is the digit itself. Out-of-range values still give a character, such as '1'
    // for 14 or '-' for -3, and IsValid refuses both.
    default: return std::to_string(value)[0];
    }
}

char CardDistribution::SuitToChar(Suit suit)
{
    switch (suit) {
    case Suit::Hearts: return 'H';
    case Suit::Clubs: return 'C';
    case Suit::Diamonds: return 'D';
    default: return 'S';
    }
}

int CardDistribution::CharToValue(char c)
{
    switch (c) {
    case 'A': return 1;
    case 'T': return 10;
    case 'J': return 11;
    case 'Q': return 12;
    case 'K': return 13;
    default: return c - '0';
    }
}

Suit CardDistribution::CharToSuit(char c)
{
    switch (c) {
    case 'H': return Suit::Hearts;
    case 'C': return Suit::Clubs;
    case 'D': return Suit::Diamonds;
    default: return Suit::Spades;
    }
}

std::string CardDistribution::CardToString(const CardModel& card)
{
    return std::string{ValueToChar(card.Value), SuitToChar(card.Suit)};
}

CardModel CardDistribution::StringToCard(const std::string& token)
{
    // Missing characters are read as '\0', so "7" becomes the seven of spades and an empty token a
    // spade of value -48.
    const int value = token.empty() ? CharToValue('\0') : CharToValue(token[0]);
    const Suit suit = CharToSuit(token.size() > 1 ? token[1] : '\0');
    return CardModel(value, suit);
}

} // namespace solitaire

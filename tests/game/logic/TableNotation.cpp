/*
 * Turns table text into a running game and back, and checks a table for consistency. MakeGame
 * creates a controller and hands it to InitializeTable, which starts a game over the ordered deck,
 * takes every card out of its pile and then deals out the named ones. Tokens become card ids by
 * arithmetic, so OrderedDeck and IdOfToken must keep the same suit and rank order. Describe writes
 * the table out again, and TableFault returns the first broken rule it meets.
 */
#include "tests/game/logic/TableNotation.h"

#include "game/logic/deals/CardDistribution.h"
#include "game/logic/rules/StackUtility.h"

#include <cctype>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace solitaire::testing {

namespace {

// Text that is all blanks gives an empty string. The casts are needed because std::isspace is
// undefined for negative char values. The result is a copy, so it doesn't depend on the viewed
// text living on.
std::string Trim(std::string_view text)
{
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(start, end - start));
}

// The id is suit * 13 + rank, both counted from 0: "qs" is 1 * 13 + 11 = 24. Either letter case
// works. A ten has to be written "t", since "10h" fails the length check.
int IdOfToken(std::string_view token)
{
    if (token.size() != 2) throw std::invalid_argument("bad card token '" + std::string(token) + "'");
    const std::string ranks = "A23456789TJQK";
    const std::string suits = "HSCD";
    const auto rank = ranks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(token[0]))));
    const auto suit = suits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(token[1]))));
    if (rank == std::string::npos || suit == std::string::npos) {
        throw std::invalid_argument("bad card token '" + std::string(token) + "'");
    }
    return static_cast<int>(suit * 13 + rank);
}

// Lower-cases the first two characters of the card's text, giving a token that IdOfToken reads
// back.
std::string TokenOf(const CardModel& card)
{
    std::string token = CardDistribution::CardToString(card);
    token[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(token[1])));
    token[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
    return token;
}

// Fixes the pile order of Describe so that its texts can be compared; a pile type left out of this
// list would not be printed.
constexpr std::array<StackType, 13> describeOrder = {
    StackType::S1, StackType::S2,     StackType::S3,     StackType::S4,      StackType::S5,
    StackType::S6, StackType::S7,     StackType::Buy,    StackType::Discard, StackType::Hearts,
    StackType::Spades, StackType::Clubs, StackType::Diamonds};

} // namespace

CardDistribution OrderedDeck()
{
    std::string text;
    for (char suit : {'H', 'S', 'C', 'D'}) {
        // A std::string rather than a bare literal, because a range-for over the literal would
        // also visit its terminating null character.
        for (char rank : std::string("A23456789TJQK")) {
            if (!text.empty()) text += ',';
            text += rank;
            text += suit;
        }
    }
    return CardDistribution(text);
}

void InitializeTable(GameController& game, std::string_view layout, TableOptions options)
{
    game.InitializeGameData(std::nullopt, OrderedDeck(), GameSettingsModel(options.draw3, options.vegas));
    GameModel& model = *game.GameData();
    // The new game has already dealt its cards. They must all leave their piles first, because the
    // check for a card named twice below relies on card.stack being null. Cards the layout doesn't
    // name stay as this loop leaves them: in no pile and face down.
    for (CardModel& card : model.Cards()) {
        if (card.stack) card.stack->Remove(card);
        card.IsFacedDown = true;
    }
    std::string text(layout);
    std::size_t start = 0;
    // The last part sets start to size + 1, which ends the loop. Start may equal the size after a
    // trailing "|" or for an empty layout; that yields an empty part, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (part.empty()) continue;
        const std::size_t colon = part.find(':');
        if (colon == std::string::npos) throw std::invalid_argument("pile without ':' in '" + part + "'");
        const std::optional<StackType> type = StackTypeFromName(Trim(std::string_view(part).substr(0, colon)));
        if (!type) throw std::invalid_argument("unknown pile in '" + part + "'");
        // Naming a pile a second time adds to it rather than starting it again. A throw further on
        // leaves the table partly laid out.
        StackModel& pile = model.GetStack(*type);
        std::istringstream tokens(part.substr(colon + 1));
        std::string token;
        while (tokens >> token) {
            const bool marked = token.back() == '*';
            // A lone "*" becomes an empty token here, which IdOfToken rejects.
            if (marked) token.pop_back();
            CardModel& card = *model.CardById(IdOfToken(token));
            if (card.stack) throw std::invalid_argument("card '" + token + "' named twice");
            pile.Add(card);
            // The mark counts in tableau piles alone: "Discard: 7s*" still lies face up, and a
            // stock card is face down with or without it.
            card.IsFacedDown = *type == StackType::Buy || (StackUtility::IsPile(*type) && marked);
        }
    }
    model.SetBuyRebuildCount(options.rebuilds);
}

std::unique_ptr<GameController> MakeGame(std::string_view layout, TableOptions options)
{
    auto game = std::make_unique<GameController>();
    InitializeTable(*game, layout, options);
    return game;
}

// Cards are marked when they differ from what is usual for their pile. Text containing "!" can't
// be fed back to InitializeTable, as "5h!" is not a two-character token.
std::string Describe(const GameModel& game)
{
    std::string text;
    for (StackType type : describeOrder) {
        const StackModel& pile = game.GetStack(type);
        if (pile.Empty()) continue;
        if (!text.empty()) text += " | ";
        text += std::string(StackTypeName(type)) + ":";
        for (const CardModel* card : pile.Cards) {
            text += " " + TokenOf(*card);
            if (type == StackType::Buy) {
                if (!card->IsFacedDown) text += "!";
            } else if (card->IsFacedDown) {
                text += "*";
            }
        }
    }
    return text;
}

// Finds the card by id, so it also works for one that lies in no pile. A face-down mark is not
// accepted: "kd*" throws.
CardModel& CardOf(GameModel& game, std::string_view token)
{
    return *game.CardById(IdOfToken(token));
}

std::string TableFault(const GameModel& game)
{
    std::vector<int> seen(game.Cards().size(), 0);
    for (StackType type : StackUtility::StackTypes) {
        const StackModel& pile = game.GetStack(type);
        bool faceUpSeen = false;
        for (const CardModel* card : pile.Cards) {
            // This also catches a card listed in two piles, since its single stack pointer can
            // match just one of them.
            if (card->stack != &pile) return TokenOf(*card) + " does not name its pile " + std::string(StackTypeName(type));
            ++seen[card->Id];
            if (StackUtility::IsPile(type)) {
                if (!card->IsFacedDown) faceUpSeen = true;
                else if (faceUpSeen) return TokenOf(*card) + " lies face down above a face-up card";
            } else if (type == StackType::Buy && !card->IsFacedDown) {
                return TokenOf(*card) + " lies face up in the stock";
            } else if (type != StackType::Buy && card->IsFacedDown) {
                return TokenOf(*card) + " lies face down in " + std::string(StackTypeName(type));
            }
        }
    }
    for (const CardModel& card : game.Cards()) {
        // What remains to be found here is a card in no pile or one listed twice in the same pile.
        // A fixture that names part of the deck is therefore reported as having a card in 0 piles.
        if (seen[card.Id] != 1) return TokenOf(card) + " is in " + std::to_string(seen[card.Id]) + " piles";
    }
    return "";
}

} // namespace solitaire::testing

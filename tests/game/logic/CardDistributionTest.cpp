#include "game/logic/deals/CardDistribution.h"

#include "game/logic/model/CardModel.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace solitaire {
namespace {

TEST(CardDistribution, ARandomDealHoldsEveryCardOnce)
{
    engine::Random::SetSeed(7);
    for (int round = 0; round < 20; ++round) {
        const CardDistribution deal = CardDistribution::Random();
        ASSERT_TRUE(deal.IsValid()) << deal.cardNames;
        const std::vector<CardModel> cards = deal.ToCards();
        std::set<std::pair<int, int>> distinct;
        for (const CardModel& card : cards) distinct.insert({static_cast<int>(card.Suit), card.Value});
        EXPECT_EQ(distinct.size(), 52u);
    }
}

TEST(CardDistribution, TheShuffleIsRepeatedSelectionFromTheOrderedDeck)
{
    // Always taking the first remaining token gives the ordered deck; always the last, its reverse.
    const CardDistribution ordered = CardDistribution::Random([](int min, int) { return min; });
    EXPECT_EQ(ordered.cardNames.substr(0, 14), "AH,2H,3H,4H,5H");
    EXPECT_EQ(ordered.cardNames.substr(ordered.cardNames.size() - 5), "QD,KD");
    EXPECT_EQ(ordered.cardNames.substr(39, 8), "AS,2S,3S");
    const CardDistribution reversed = CardDistribution::Random([](int, int max) { return max - 1; });
    EXPECT_EQ(reversed.cardNames.substr(0, 8), "KD,QD,JD");
}

// Every card is equally likely at every place: a chi-square over (card, place) counts of many
// seeded shuffles stays far below what a biased shuffle gives. The same statistic over a shuffle
// with a classic fault (a swap-with-any-place pass, whose orders are not equally likely) is far
// above the bound, so the check can see bias of that size.
TEST(CardDistribution, TheShuffleFavoursNoCardAtAnyPlace)
{
    constexpr int Deals = 5200; // 100 expected per (card, place)
    auto chiSquare = [](const std::function<CardDistribution()>& shuffle) {
        std::vector<std::array<int, 52>> counts(52, std::array<int, 52>{});
        std::map<std::string, int> cardIndex;
        const std::vector<CardModel> ordered = CardDistribution::Random([](int min, int) { return min; }).ToCards();
        for (int k = 0; k < 52; ++k) cardIndex[CardDistribution::CardToString(ordered[k])] = k;
        for (int d = 0; d < Deals; ++d) {
            const std::vector<CardModel> cards = shuffle().ToCards();
            for (int place = 0; place < 52; ++place) ++counts[cardIndex[CardDistribution::CardToString(cards[place])]][place];
        }
        const double expected = Deals / 52.0;
        double chi = 0;
        for (const auto& row : counts) {
            for (int n : row) chi += (n - expected) * (n - expected) / expected;
        }
        return chi;
    };
    // 51 * 51 = 2601 degrees of freedom: mean 2601, standard deviation about 72; the bound is about
    // five deviations above the mean.
    constexpr double Bound = 2970;
    engine::Random::SetSeed(2024);
    EXPECT_LT(chiSquare([] { return CardDistribution::Random(); }), Bound);

    engine::Random::SetSeed(2024);
    const double biased = chiSquare([] {
        std::vector<std::string> tokens;
        for (const CardModel& card : CardDistribution::Random([](int min, int) { return min; }).ToCards()) {
            tokens.push_back(CardDistribution::CardToString(card));
        }
        for (int k = 0; k < 52; ++k) std::swap(tokens[k], tokens[engine::Random::Range(0, 52)]);
        std::string text;
        for (const std::string& token : tokens) text += (text.empty() ? "" : ",") + token;
        return CardDistribution(text);
    });
    EXPECT_GT(biased, Bound);
}

TEST(CardDistribution, ASeededDealIsPinned)
{
    engine::Random::SetSeed(12345);
    const std::string first = CardDistribution::Random().cardNames;
    engine::Random::SetSeed(12345);
    EXPECT_EQ(CardDistribution::Random().cardNames, first);
}

TEST(CardDistribution, CardsAndTextConvertBothWays)
{
    const CardDistribution deal = CardDistribution::Random();
    EXPECT_EQ(CardDistribution::FromCards(deal.ToCards()), deal);
    const CardModel ten = CardDistribution::StringToCard("TC");
    EXPECT_EQ(ten.Value, 10);
    EXPECT_EQ(ten.Suit, Suit::Clubs);
    EXPECT_TRUE(ten.IsFacedDown);
    EXPECT_EQ(CardDistribution::CardToString(CardModel(12, Suit::Diamonds)), "QD");
}

TEST(CardDistribution, CharactersOutsideTheTablesFallBack)
{
    EXPECT_EQ(CardDistribution::CharToSuit('X'), Suit::Spades);
    EXPECT_EQ(CardDistribution::SuitToChar(Suit::None), 'S');
    EXPECT_EQ(CardDistribution::CharToValue('7'), 7);
    EXPECT_EQ(CardDistribution::CharToValue('Z'), 'Z' - '0');
    EXPECT_EQ(CardDistribution::ValueToChar(10), 'T');
    EXPECT_EQ(CardDistribution::ValueToChar(1), 'A');
}

TEST(CardDistribution, ValidityNeedsFiftyTwoDistinctWellFormedTokens)
{
    const std::string good = CardDistribution::Random().cardNames;
    std::string duplicate = good;
    duplicate.replace(0, 2, good.substr(3, 2));
    std::string badRank = good;
    badRank[0] = 'Z';
    std::string spaced = good;
    spaced[2] = ' ';
    EXPECT_TRUE(CardDistribution(good).IsValid());
    EXPECT_FALSE(CardDistribution(duplicate).IsValid());
    EXPECT_FALSE(CardDistribution(badRank).IsValid());
    EXPECT_FALSE(CardDistribution(spaced).IsValid());
    EXPECT_FALSE(CardDistribution(good.substr(0, good.size() - 3)).IsValid());
    EXPECT_FALSE(CardDistribution("").IsValid());
}

} // namespace
} // namespace solitaire

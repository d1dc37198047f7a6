/*
 * Checks that a pile's list of cards and each card's pointer back to its pile stay in agreement
 * when cards are added, inserted or removed, and what happens to that pointer when a pile is
 * copied.
 */
#include "game/logic/model/StackModel.h"

#include "game/logic/model/CardModel.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

class StackModelTest : public ::testing::Test {
protected:
    // The piles store pointers to these cards and do not own them, so the cards are declared first
    // and outlive both piles.
    CardModel a{1, Suit::Hearts}, b{2, Suit::Hearts}, c{3, Suit::Hearts};
    StackModel pile{StackType::S1, {&a, &b}};
    StackModel other{StackType::S2};
};

TEST_F(StackModelTest, AddAndInsertKeepEveryCardPointingAtItsPile)
{
    pile.Insert(0, c);
    EXPECT_EQ(pile.Cards, (std::vector<CardModel*>{&c, &a, &b}));
    for (CardModel* card : pile.Cards) EXPECT_EQ(card->stack, &pile);
    CardModel d(4, Suit::Hearts);
    pile.Insert(99, d); // a position past the top is the top
    EXPECT_EQ(pile.Cards.back(), &d);
    EXPECT_EQ(d.stack, &pile);
}

TEST_F(StackModelTest, RemovingACardHeldElsewhereLeavesBothAlone)
{
    other.Add(c);
    // The c lies in the other pile, so this call must not clear its pointer; only a real removal,
    // as with a below, sets it to null.
    pile.Remove(c);
    EXPECT_EQ(pile.Count(), 2);
    EXPECT_EQ(c.stack, &other);
    pile.Remove(a);
    EXPECT_EQ(pile.Cards, (std::vector<CardModel*>{&b}));
    EXPECT_EQ(a.stack, nullptr);
}

TEST_F(StackModelTest, RangesAndIndices)
{
    pile.Add(c);
    EXPECT_EQ(pile.IndexOf(b), 1);
    EXPECT_EQ(pile.IndexOf(CardModel(4, Suit::Clubs)), -1);
    EXPECT_EQ(pile.GetRange(pile.IndexOf(b), pile.Count()), (std::vector<CardModel*>{&b, &c}));
    // The end index is exclusive, so a range starting at the card count is empty and not an error.
    EXPECT_TRUE(pile.GetRange(3, 3).empty());
}

TEST_F(StackModelTest, CopyKeepsTheCardsPointingAtTheOriginal)
{
    const StackModel copy(pile);
    EXPECT_EQ(copy.stackType, StackType::S1);
    EXPECT_EQ(copy.Cards, pile.Cards);
    // Both lists now hold the same cards, but a card has one pointer, and copying must not
    // redirect it to the copy.
    EXPECT_EQ(a.stack, &pile);
}

} // namespace
} // namespace solitaire

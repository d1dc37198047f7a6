/*
 * Pins down how a card names itself, sorts and clones, and how a suit maps to its foundation pile
 * and its colour. Every test builds its own cards and piles on the stack, so none depends on
 * another or on the order they run in.
 */
#include "game/logic/model/CardModel.h"
#include "game/logic/model/StackModel.h"
#include "game/logic/model/SuitUtility.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

TEST(CardModel, NameIsTheValueTextABlankAndTheSuitName)
{
    struct Case {
        int value;
        Suit suit;
        const char* name;
    };
    const Case cases[] = {{10, Suit::Clubs, "10 Clubs"}, {1, Suit::Hearts, "A Hearts"}, {11, Suit::Spades, "J Spades"},
                          {12, Suit::Diamonds, "Q Diamonds"}, {13, Suit::Clubs, "K Clubs"}, {7, Suit::Hearts, "7 Hearts"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CardModel(c.value, c.suit).Name(), c.name);
    }
}

TEST(CardModel, StartsFaceDownAndComparesHigherValueFirst)
{
    const CardModel king(13, Suit::Spades);
    const CardModel two(2, Suit::Hearts);
    EXPECT_TRUE(king.IsFacedDown);
    // A negative result puts the card ahead of the argument, so an ascending sort runs from king
    // down to ace. A null argument yields 1, the same answer as a higher card gets.
    EXPECT_EQ(king.CompareTo(&two), -1);
    EXPECT_EQ(two.CompareTo(&king), 1);
    EXPECT_EQ(two.CompareTo(&two), 0);
    EXPECT_EQ(two.CompareTo(nullptr), 1);
}

TEST(CardModel, CloneIsAFaceDownCardInNoPile)
{
    StackModel pile(StackType::S1);
    CardModel card(5, Suit::Diamonds);
    // Face up and in a pile, the original differs from a new card, so a plain member-wise copy
    // would not pass the checks below.
    card.IsFacedDown = false;
    pile.Add(card);
    const CardModel clone = card.Clone();
    EXPECT_EQ(clone.Value, 5);
    EXPECT_EQ(clone.Suit, Suit::Diamonds);
    EXPECT_TRUE(clone.IsFacedDown);
    EXPECT_EQ(clone.stack, nullptr);
}

TEST(SuitUtility, FoundationOfASuitFallsBackToHearts)
{
    EXPECT_EQ(SuitUtility::ToFondation(Suit::Spades), StackType::Spades);
    EXPECT_EQ(SuitUtility::ToFondation(Suit::Clubs), StackType::Clubs);
    EXPECT_EQ(SuitUtility::ToFondation(Suit::Diamonds), StackType::Diamonds);
    EXPECT_EQ(SuitUtility::ToFondation(Suit::Hearts), StackType::Hearts);
    // A card without a suit is sent to Hearts, so a Hearts result alone does not prove the suit.
    EXPECT_EQ(SuitUtility::ToFondation(Suit::None), StackType::Hearts);
}

TEST(SuitUtility, RedAndBlackSuitsDifferInColour)
{
    EXPECT_TRUE(SuitUtility::AreSuitDifferentColor(Suit::Hearts, Suit::Spades));
    EXPECT_TRUE(SuitUtility::AreSuitDifferentColor(Suit::Clubs, Suit::Diamonds));
    EXPECT_FALSE(SuitUtility::AreSuitDifferentColor(Suit::Hearts, Suit::Diamonds));
    EXPECT_FALSE(SuitUtility::AreSuitDifferentColor(Suit::Spades, Suit::Clubs));
}

} // namespace
} // namespace solitaire

// The solver's copy of a table against the game itself: the same deal, and the same table after
// every action of whole games under each rule set.
#include "game/logic/solver/SolverLayout.h"

#include "game/logic/solver/CasualPlayer.h"
#include "game/logic/solver/SeededDeal.h"
#include "tests/game/solver/GameReplay.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// A seeded deal text becomes a layout through FromDeal, or through ParseDeal and then Dealt, and
// Apply changes that layout in place and answers whether the action was allowed. The first tests
// look at these steps alone: the text form, where each card lands, and refusals. The last one
// records a casual player's actions, then replays them in step on GameReplay and on a fresh layout
// of the same deal. Each action builds on the table left by the one before, so the first mismatch
// ends the run for that rule set.
TEST(SolverLayout, ReadsOnlyDealsOf52DistinctCards)
{
    const std::string deal = SeededDealText(7);
    // A failed parse must end the test here, since the next line dereferences the result.
    ASSERT_TRUE(SolverLayout::ParseDeal(deal));
    EXPECT_EQ(SolverLayout::DealText(*SolverLayout::ParseDeal(deal)), deal);

    std::string twice = deal;
    // The second card overwrites the first, so the text still has 52 well-formed cards, one of
    // them double.
    twice.replace(0, 2, deal.substr(3, 2));
    std::string badRank = deal;
    badRank[0] = '1';
    std::string badSuit = deal;
    badSuit[1] = 'X';
    std::string badSeparator = deal;
    badSeparator[2] = ';';
    // A full deal is 52 * 3 - 1 = 155 characters, so the first 152 are exactly 51 whole cards; the
    // text with one card added has 53.
    for (const std::string& text : {twice, badRank, badSuit, badSeparator, deal.substr(0, 152), deal + ",AH", std::string()}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SolverLayout::ParseDeal(text));
        EXPECT_FALSE(SolverLayout::FromDeal(text));
    }
}

TEST(SolverLayout, DealsTheWayTheGameDeals)
{
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const std::string deal = SeededDealText(seed);
        const SolverLayout layout = *SolverLayout::FromDeal(deal);
        EXPECT_EQ(testing::GameReplay(deal, SolverRules{}).Layout(), layout);
        EXPECT_TRUE(layout.IsConsistent());
    }
    // Pinned: the seed's first tokens, S1's card is token 51 and the stock's top card token 23.
    const auto cards = *SolverLayout::ParseDeal(SeededDealText(1));
    const SolverLayout layout = SolverLayout::Dealt(cards);
    EXPECT_EQ(layout.tableau[0].back(), cards[51]);
    // The first six piles take 1 + 2 + ... + 6 = 21 cards, tokens 51 down to 31, which leaves
    // token 30 for the bottom of the seventh.
    EXPECT_EQ(layout.tableau[6].front(), cards[30]);
    EXPECT_EQ(layout.stock.back(), cards[23]);
    EXPECT_EQ(SeededDealText(1).substr(0, 11), "7D,9C,3D,3C");
}

TEST(SolverLayout, RefusesWhatTheRulesForbid)
{
    SolverLayout layout = *SolverLayout::FromDeal(SeededDealText(3));
    const SolverLayout before = layout;
    const SolverRules vegasDrawOne = SolverRules::ForMode(false, true);
    const SolverCard s1Top = layout.tableau[0].back();
    const SolverCard s7Bottom = layout.tableau[6].front();
    const SolverAction refused[] = {
        SolverAction::Recycle(),                                   // the stock is not empty
        SolverAction::Move(SolverPile::Waste, 5, s1Top, 1),        // nothing in the waste
        SolverAction::Move(5, SolverPile::Stock, s1Top, 1),        // the stock takes nothing
        SolverAction::Move(11, 5, s7Bottom, 7),                    // face-down cards move
        SolverAction::Move(5, 5, s1Top, 1),                        // onto its own pile
        SolverAction::Move(5, 6, s1Top, 2),                        // more cards than the pile has face up
    };
    // All attempts share one layout, so a refusal that changed it halfway would show at once in
    // the comparison.
    for (const SolverAction& action : refused) {
        SCOPED_TRACE(action.ToString());
        EXPECT_FALSE(layout.Apply(action, vegasDrawOne));
        EXPECT_EQ(layout, before);
    }
    // Draws until the stock is empty, so that the recycle below is refused by the rule and not for
    // cards still in the stock.
    while (layout.Apply(SolverAction::Draw(), vegasDrawOne)) {
    }
    EXPECT_FALSE(layout.Apply(SolverAction::Recycle(), vegasDrawOne)) << "Vegas draw one never recycles";
    // The same table takes the recycle under the other rules, which also needs the refusal above
    // to have left it as it was.
    EXPECT_TRUE(layout.Apply(SolverAction::Recycle(), SolverRules::ForMode(false, false)));
}

struct Mode {
    const char* name;
    bool draw3;
    bool vegas;
};

class SolverLayoutAgainstTheGame : public ::testing::TestWithParam<Mode> {};

// Casual players' whole games (draws, recycles, runs, foundation moves) played on both.
TEST_P(SolverLayoutAgainstTheGame, StaysTheGamesTableAfterEveryAction)
{
    const SolverRules rules = SolverRules::ForMode(GetParam().draw3, GetParam().vegas);
    const CasualPlayer player(CasualPlayer::Options{0.8, 300});
    int played = 0;
    int recycles = 0;
    for (std::uint64_t seed = 40; seed < 52; ++seed) {
        const std::string deal = SeededDealText(seed);
        SCOPED_TRACE(deal);
        std::vector<SolverAction> actions;
        // The whole game is played before either replay starts, so both get the same list of
        // actions.
        player.Play(*SolverLayout::FromDeal(deal), rules, seed, &actions);
        testing::GameReplay game(deal, rules);
        SolverLayout copy = *SolverLayout::FromDeal(deal);
        for (const SolverAction& action : actions) {
            ASSERT_EQ(game.Play(action), "");
            ASSERT_TRUE(copy.Apply(action, rules)) << action.ToString();
            ASSERT_EQ(game.Layout(), copy) << action.ToString();
            ASSERT_TRUE(copy.IsConsistent());
            recycles += action.kind == SolverAction::Kind::Recycle ? 1 : 0;
        }
        played += static_cast<int>(actions.size());
    }
    // Twelve games must give more than 400 actions, about 33 each, or games that stop early would
    // pass with little compared.
    EXPECT_GT(played, 400);
    // Rule sets that forbid even the first recycle, such as Vegas draw one, are excused; the
    // others must have recycled at least once.
    if (rules.CanRecycle(0)) {
        EXPECT_GT(recycles, 0);
    }
}

// The four cases are every pairing of the two flags, and each name becomes the ending of its
// test's name.
INSTANTIATE_TEST_SUITE_P(Modes, SolverLayoutAgainstTheGame,
                         ::testing::Values(Mode{"Normal1", false, false}, Mode{"Normal3", true, false},
                                           Mode{"Vegas1", false, true}, Mode{"Vegas3", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire

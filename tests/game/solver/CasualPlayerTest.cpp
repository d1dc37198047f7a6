// The simulated casual player: repeatable ratings, wins that are real wins of the game, and the
// ends of the scale.
#include "game/logic/solver/CasualPlayer.h"

#include "game/logic/solver/SeededDeal.h"
#include "tests/game/solver/GameReplay.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

TEST(CasualPlayer, RatesADealTheSameEveryTime)
{
    const SolverRules rules = SolverRules::ForMode(false, false);
    const CasualPlayer player;
    for (std::uint64_t seed : {5u, 6u, 7u}) {
        const std::string deal = SeededDealText(seed);
        const int rate = player.CompletionRate(deal, rules);
        EXPECT_GE(rate, 0);
        EXPECT_LE(rate, 100);
        EXPECT_EQ(CasualPlayer().CompletionRate(deal, rules), rate);
    }
    EXPECT_NE(CasualPlayer::SeedFor(SeededDealText(5), 0), CasualPlayer::SeedFor(SeededDealText(5), 1));
    EXPECT_NE(CasualPlayer::SeedFor(SeededDealText(5), 0), CasualPlayer::SeedFor(SeededDealText(6), 0));
}

// A won simulated game is a real one: its actions, run as the game's commands, leave a table the
// game finishes on its own.
TEST(CasualPlayer, WinsOnlyGamesTheGameWouldFinish)
{
    const SolverRules rules = SolverRules::ForMode(false, false);
    const CasualPlayer player;
    int won = 0;
    for (std::uint64_t seed = 1; seed <= 30 && won < 3; ++seed) {
        const std::string deal = SeededDealText(seed);
        std::vector<SolverAction> actions;
        if (!player.Play(*SolverLayout::FromDeal(deal), rules, 11, &actions)) {
            continue;
        }
        ++won;
        testing::GameReplay game(deal, rules);
        for (const SolverAction& action : actions) {
            ASSERT_EQ(game.Play(action), "");
        }
        EXPECT_TRUE(game.Controller().CanAutoCompleteGame());
    }
    EXPECT_EQ(won, 3);
}

TEST(CasualPlayer, FollowsTheHintWhenFullyAttentive)
{
    // With full attention every player plays the same game, so a deal is rated 0 or 100.
    const CasualPlayer attentive(CasualPlayer::Options{1.0, 600});
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        const int rate = attentive.CompletionRate(SeededDealText(seed), SolverRules{});
        EXPECT_TRUE(rate == 0 || rate == 100) << rate;
    }
}

TEST(CasualPlayer, RatesAnInvalidDealZero)
{
    EXPECT_EQ(CasualPlayer().CompletionRate("not a deal", SolverRules{}), 0);
}

} // namespace
} // namespace solitaire

// Building a deal list: the rates it must hold, winnable deals only, and the same list whatever
// the number of threads.
#include "game/logic/solver/DealListBuilder.h"

#include "game/logic/solver/CasualPlayer.h"
#include "game/logic/solver/KlondikeSolver.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// A small list under draw three that takes deals of any rate, so that some proofs fail.
DealListSpec SmallList()
{
    return DealListSpec{"Test/0", SolverRules::ForMode(true, false), 77, 12, 0, 0, 3, 6};
}

TEST(DealListBuilder, TakesWinnableDealsAtTheRatesTheListNeeds)
{
    DealListBuilder::Options options;
    options.solverBudget = 300'000;
    const auto list = DealListBuilder(options).Build(SmallList());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 12u);
    int at50 = 0;
    int at70 = 0;
    KlondikeSolver solver(KlondikeSolver::Options{300'000});
    const CasualPlayer player(CasualPlayer::Options{SmallList().attention});
    for (const RatedDeal& deal : *list) {
        EXPECT_GE(deal.completion, 0);
        // Screening and stopping early never change the rate a taken deal is given.
        EXPECT_EQ(deal.completion, player.CompletionRate(deal.deal, SmallList().rules)) << deal.deal;
        at50 += deal.completion >= 50 ? 1 : 0;
        at70 += deal.completion >= 70 ? 1 : 0;
        EXPECT_EQ(solver.Solve(*SolverLayout::FromDeal(deal.deal), SmallList().rules).status, SolverStatus::Winnable);
    }
    EXPECT_GE(at50, 6);
    EXPECT_GE(at70, 3);
}

TEST(DealListBuilder, BuildsTheSameListOnAnyNumberOfThreads)
{
    DealListBuilder::Options one;
    one.solverBudget = 300'000;
    DealListBuilder::Options four = one;
    four.threads = 4;
    const auto serial = DealListBuilder(one).Build(SmallList());
    const auto parallel = DealListBuilder(four).Build(SmallList());
    ASSERT_TRUE(serial);
    ASSERT_TRUE(parallel);
    EXPECT_EQ(*serial, *parallel);
}

TEST(DealListBuilder, GivesUpWhenTheStreamCannotFillTheList)
{
    DealListSpec impossible = SmallList();
    impossible.rules = SolverRules::ForMode(false, true);
    impossible.atLeast91 = 12; // twelve Vegas draw-one deals nearly every player wins, early in the stream
    DealListBuilder::Options options;
    options.maxDeals = 128;
    EXPECT_FALSE(DealListBuilder(options).Build(impossible));
}

TEST(DealListBuilder, WritesTheListAsTheGameReadsIt)
{
    const std::vector<RatedDeal> deals = {{"AH,2H", 91}, {"3H,4H", 50}};
    EXPECT_EQ(DealListBuilder::ToJson(deals), "[\n{\"deal\":\"AH,2H\",\"completion\":91},\n{\"deal\":\"3H,4H\",\"completion\":50}\n]\n");
    EXPECT_EQ(DealListBuilder::ToJson({}), "[\n]\n");
}

} // namespace
} // namespace solitaire

// The proof of loss that sees the talon's order: tables it proves lost at once, and won tables
// whose talon cards come to the waste's top only after others left, where a check that counted
// only the cards draws reach now would call them lost.
#include "game/logic/solver/KlondikeSolver.h"

#include "game/logic/solver/SeededDeal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace solitaire {
namespace {

SolverCard C(int suit, int rank) { return MakeSolverCard(suit, rank); }
constexpr int H = 1;
constexpr int S = 2;
constexpr int Cl = 3;
constexpr int D = 4;

// The talon in draw order: `talon[0]` is drawn first.
SolverLayout WithTalon(SolverLayout layout, std::vector<SolverCard> talon)
{
    layout.stock.assign(talon.rbegin(), talon.rend());
    return layout;
}

// Hearts and diamonds home to the nine, spades and clubs to the jack. The jack of diamonds lies on
// the queen of clubs over the ten of hearts; the talon holds the ten of diamonds, the queen of
// spades and the jack of hearts, drawn in that order. In draw three the jack of hearts is the
// waste's top and needs the queen of spades under it, the queen of clubs or the ten of hearts;
// the queen of spades comes up only once the jack of hearts or the ten of diamonds has left, and
// the ten of diamonds only after the queen. Kings and red queens elsewhere change none of it.
SolverLayout TalonLock(bool queenOfClubsFree)
{
    SolverLayout layout;
    layout.foundation = {9, 11, 11, 9};
    if (queenOfClubsFree) {
        layout.tableau[0] = {C(H, 10), C(D, 11)};
        layout.faceDown[0] = 1;
        layout.tableau[5] = {C(Cl, 12)};
    } else {
        layout.tableau[0] = {C(H, 10), C(Cl, 12), C(D, 11)};
        layout.faceDown[0] = 2;
    }
    layout.tableau[1] = {C(H, 12), C(S, 13)};
    layout.faceDown[1] = 1;
    layout.tableau[2] = {C(D, 12), C(Cl, 13)};
    layout.faceDown[2] = 1;
    layout.tableau[3] = {C(H, 13)};
    layout.tableau[4] = {C(D, 13)};
    return WithTalon(layout, {C(D, 10), C(S, 12), C(H, 11)});
}

// Hearts home to the nine, spades to the ten, clubs and diamonds to the jack. The queen of hearts
// lies face up over the black queens and kings, so it goes home after the jack of hearts, which has
// nowhere else to go and needs the ten first. The talon holds the king of diamonds, the jack of
// spades, the queen of diamonds, the ten, the king and the jack of hearts, in draw order: the ten
// comes up only after the queen of diamonds went home, one place down, to end the next pass from
// the start; the king of hearts comes up only after the jack.
SolverLayout TenOfHeartsMovesDown()
{
    SolverLayout layout;
    layout.foundation = {9, 10, 11, 11};
    layout.tableau[0] = {C(S, 13), C(Cl, 13), C(S, 12), C(Cl, 12), C(H, 12)};
    layout.faceDown[0] = 4;
    return WithTalon(layout, {C(D, 13), C(S, 11), C(D, 12), C(H, 10), C(H, 13), C(H, 11)});
}

struct Case {
    const char* name;
    SolverLayout layout;
    SolverRules rules;
    SolverStatus status;
    std::uint64_t nodesAtMost; // Unwinnable: the search ends (nearly) where it starts
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TalonOrder : public ::testing::TestWithParam<Case> {};

TEST_P(TalonOrder, DecidesTheTableAsItsDrawsAllow)
{
    const Case& c = GetParam();
    ASSERT_TRUE(c.layout.IsConsistent());
    const SolverResult result = KlondikeSolver().Solve(c.layout, c.rules);
    ASSERT_EQ(result.status, c.status);
    if (result.status == SolverStatus::Unwinnable) {
        EXPECT_LE(result.nodes, c.nodesAtMost);
        return;
    }
    SolverLayout played = c.layout;
    for (const SolverAction& action : result.line) {
        ASSERT_TRUE(played.Apply(action, c.rules)) << action.ToString();
    }
    EXPECT_TRUE(played.IsWon());
}

const SolverRules Normal1 = SolverRules::ForMode(false, false);
const SolverRules Normal3 = SolverRules::ForMode(true, false);
const SolverRules Vegas3 = SolverRules::ForMode(true, true);

INSTANTIATE_TEST_SUITE_P(
    Tables, TalonOrder,
    ::testing::Values(
        // Lost at draw three whatever is played, won at draw one, which draws the ten first.
        Case{"LockLostAtDrawThree", TalonLock(false), Normal3, SolverStatus::Unwinnable, 1},
        Case{"LockLostAtDrawThreeVegas", TalonLock(false), Vegas3, SolverStatus::Unwinnable, 1},
        Case{"LockWonAtDrawOne", TalonLock(false), Normal1, SolverStatus::Winnable, 0},
        // A deal of the same kind: the five of hearts is drawn third and needs the six of spades
        // before it or the six of clubs under the five of diamonds, which needs that six too or
        // the ace of diamonds drawn first. At draw one it is won.
        Case{"DealLostAtDrawThree", *SolverLayout::FromDeal(SeededDealText(619)), Normal3, SolverStatus::Unwinnable, 1},
        Case{"DealWonAtDrawOne", *SolverLayout::FromDeal(SeededDealText(619)), Normal1, SolverStatus::Winnable, 0},
        // The jack of hearts goes onto the free queen of clubs and uncovers the queen of spades,
        // whose leaving uncovers the ten of diamonds.
        Case{"CardsComeUpAsTheCardsAfterThemLeave", TalonLock(true), Normal3, SolverStatus::Winnable, 0},
        Case{"ACardComesUpOncePlacesBeforeItEmptied", TenOfHeartsMovesDown(), Normal3, SolverStatus::Winnable, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Every table along a winning line is winnable, so no check may prove one lost: the solver, asked
// again at every fourth table of the lines it finds for seeded deals under the rules where the
// talon's order counts, never answers Unwinnable (it may run out of its small budget).
TEST(TalonOrder, NoTableAlongAWinningLineIsCalledLost)
{
    KlondikeSolver solver(KlondikeSolver::Options{300'000});
    KlondikeSolver again(KlondikeSolver::Options{3'000});
    int checked = 0;
    for (const SolverRules& rules : {Normal3, Vegas3, SolverRules::ForMode(false, true)}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            const SolverLayout deal = *SolverLayout::FromDeal(SeededDealText(seed));
            const SolverResult result = solver.Solve(deal, rules);
            if (result.status != SolverStatus::Winnable) {
                continue;
            }
            SolverLayout table = deal;
            for (std::size_t k = 0; k < result.line.size(); ++k) {
                if (k % 4 == 0) {
                    ++checked;
                    ASSERT_NE(again.Solve(table, rules).status, SolverStatus::Unwinnable)
                        << "seed " << seed << ", draw " << rules.drawCount << ", recycles " << rules.recycleLimit << ", step " << k;
                }
                ASSERT_TRUE(table.Apply(result.line[k], rules));
            }
        }
    }
    EXPECT_GT(checked, 300);
}

} // namespace
} // namespace solitaire

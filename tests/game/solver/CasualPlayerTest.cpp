// The simulated casual player: repeatable ratings, wins that are real wins of the game, and the
// ends of the scale.
#include "game/logic/solver/CasualPlayer.h"

#include "game/logic/solver/DealListBuilder.h"
#include "game/logic/solver/SeededDeal.h"
#include "tests/game/solver/GameReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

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
    // Noticing every move and always taking the game's hint, every player plays the same game,
    // so a deal is rated 0 or 100.
    const CasualPlayer attentive(CasualPlayer::Options{1.0, 1000, 1.0});
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        const int rate = attentive.CompletionRate(SeededDealText(seed), SolverRules{});
        EXPECT_TRUE(rate == 0 || rate == 100) << rate;
    }
}

TEST(CasualPlayer, RatesAnInvalidDealZero)
{
    EXPECT_EQ(CasualPlayer().CompletionRate("not a deal", SolverRules{}), 0);
    EXPECT_EQ(CasualPlayer().CompletionRateFrom("not a deal", SolverRules{}, 50), -1);
}

// He is blind: a table whose only way on is a face-down card or a stock card he has not turned
// gives him nothing to see, and he neither moves a hidden card nor wins by peeking.
TEST(CasualPlayer, DoesNotSeeFaceDownOrStockCards)
{
    SolverLayout layout = *SolverLayout::FromDeal(SeededDealText(3));
    const std::vector<SolverAction> before = CasualPlayer::Suggestions(layout, SolverRules{});
    // Exchanging stock cards and face-down cards among themselves changes nothing he can see.
    std::swap(layout.stock.front(), layout.stock.back());
    std::swap(layout.tableau[6][0], layout.tableau[6][5]);
    EXPECT_EQ(CasualPlayer::Suggestions(layout, SolverRules{}), before);
    for (const SolverAction& action : before) {
        EXPECT_EQ(action.kind, SolverAction::Kind::Move) << "the suggestions never include a draw";
    }
}

// The cut-off rating answers exactly when the rate reaches the floor and -1 otherwise.
TEST(CasualPlayer, StopsRatingOnlyOnceTheFloorIsOutOfReach)
{
    const CasualPlayer player(CasualPlayer::Options{Attention::Normal1});
    const SolverRules rules = SolverRules::ForMode(false, false);
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const std::string deal = SeededDealText(seed);
        const int full = player.CompletionRate(deal, rules);
        for (int floor : {full - 1, full, full + 1, 50, 70, 91}) {
            EXPECT_EQ(player.CompletionRateFrom(deal, rules, floor), full >= floor ? full : -1) << deal << " floor " << floor;
        }
    }
}

// Each rule set's attention gives the win rate over random deals that the README states for it.
TEST(CasualPlayer, WinsAsOftenOverRandomDealsAsCalibrated)
{
    struct Calibration {
        const char* name;
        SolverRules rules;
        double attention;
        double winPercent; // the README's figure
        double tolerance;
    };
    const Calibration table[] = {
        {"Normal1", SolverRules::ForMode(false, false), Attention::Normal1, 32.0, 4.0},
        {"Normal3", SolverRules::ForMode(true, false), Attention::Normal3, 8.7, 2.0},
        {"Vegas1", SolverRules::ForMode(false, true), Attention::Vegas1, 1.5, 1.0},
        {"Vegas3", SolverRules::ForMode(true, true), Attention::Vegas3, 3.7, 1.5},
    };
    for (const Calibration& row : table) {
        const CasualPlayer player(CasualPlayer::Options{row.attention});
        int wins = 0;
        constexpr int Deals = 300;
        constexpr int Players = 10;
        for (int k = 0; k < Deals; ++k) {
            wins += player.CompletionRate(SeededDealText(900000 + k), row.rules, Players) * Players / 100;
        }
        EXPECT_NEAR(100.0 * wins / (Deals * Players), row.winPercent, row.tolerance) << row.name;
    }
}

double Mean(const std::vector<int>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Spearman's rank correlation (ties share their mean rank).
double RankCorrelation(const std::vector<int>& a, const std::vector<int>& b)
{
    auto ranks = [](const std::vector<int>& values) {
        std::vector<std::size_t> order(values.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return values[x] < values[y]; });
        std::vector<double> rank(values.size());
        for (std::size_t i = 0; i < order.size();) {
            std::size_t j = i;
            while (j < order.size() && values[order[j]] == values[order[i]]) {
                ++j;
            }
            for (std::size_t k = i; k < j; ++k) {
                rank[order[k]] = (static_cast<double>(i + j) - 1.0) / 2.0;
            }
            i = j;
        }
        return rank;
    };
    const std::vector<double> ra = ranks(a);
    const std::vector<double> rb = ranks(b);
    const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / static_cast<double>(ra.size());
    const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / static_cast<double>(rb.size());
    double cov = 0;
    double va = 0;
    double vb = 0;
    for (std::size_t i = 0; i < ra.size(); ++i) {
        cov += (ra[i] - ma) * (rb[i] - mb);
        va += (ra[i] - ma) * (ra[i] - ma);
        vb += (rb[i] - mb) * (rb[i] - mb);
    }
    return cov / std::sqrt(va * vb);
}

TEST(CasualPlayer, RankCorrelationOfKnownOrders)
{
    EXPECT_NEAR(RankCorrelation({1, 2, 3, 4}, {10, 20, 30, 40}), 1.0, 1e-9);
    EXPECT_NEAR(RankCorrelation({1, 2, 3, 4}, {40, 30, 20, 10}), -1.0, 1e-9);
    EXPECT_NEAR(RankCorrelation({1, 1, 2, 2}, {5, 5, 9, 9}), 1.0, 1e-9);
}

// A more attentive player wins more: the same deals rate higher, on average and deal by deal.
// And a second, differently built player model orders the deals much the same way.
class RatingsOfRandomDeals : public ::testing::Test {
protected:
    static std::vector<std::string> Deals()
    {
        std::vector<std::string> deals;
        for (std::uint64_t seed = 300; seed < 360; ++seed) {
            deals.push_back(SeededDealText(seed));
        }
        return deals;
    }
    static std::vector<int> Rates(double attention, const std::vector<std::string>& deals)
    {
        const CasualPlayer player(CasualPlayer::Options{attention});
        std::vector<int> rates;
        for (const std::string& deal : deals) {
            rates.push_back(player.CompletionRate(deal, SolverRules{}, 50));
        }
        return rates;
    }
};

TEST_F(RatingsOfRandomDeals, RiseWithThePlayersAttention)
{
    const std::vector<std::string> deals = Deals();
    const std::vector<int> careless = Rates(0.4, deals);
    const std::vector<int> casual = Rates(Attention::Normal1, deals);
    const std::vector<int> careful = Rates(0.95, deals);
    EXPECT_LT(Mean(careless) + 5, Mean(casual));
    EXPECT_LT(Mean(casual) + 1.5, Mean(careful));
    int rises = 0;
    int falls = 0;
    for (std::size_t k = 0; k < deals.size(); ++k) {
        rises += careful[k] > careless[k] ? 1 : 0;
        falls += careful[k] < careless[k] ? 1 : 0;
    }
    EXPECT_GT(rises, falls) << "more deals should rate higher for a careful player than lower";
}

TEST_F(RatingsOfRandomDeals, AgreeByRankWithASecondPlayerModel)
{
    const std::vector<std::string> deals = Deals();
    const std::vector<int> casual = Rates(Attention::Normal1, deals);
    const GreedyPlayer greedy(Attention::Normal1);
    std::vector<int> other;
    for (const std::string& deal : deals) {
        other.push_back(greedy.CompletionRate(deal, SolverRules{}, 50));
    }
    EXPECT_GT(RankCorrelation(casual, other), 0.8);
    // And not because everything rates alike: the deals spread over the scale.
    EXPECT_GT(*std::max_element(casual.begin(), casual.end()) - *std::min_element(casual.begin(), casual.end()), 60);
}

} // namespace
} // namespace solitaire

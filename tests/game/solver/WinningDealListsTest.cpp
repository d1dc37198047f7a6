// The committed deal lists, read the way the game reads them: they decipher with the build's
// password and salt, hold valid distinct deals with the rates the game asks for, their deals are
// winnable under their rules and rated as stored, and the generator rebuilds them exactly.
#include "game/logic/deals/WinningDeals.h"
#include "ResourceRoots.h"

#include "engine/core/Resources.h"
#include "game/logic/solver/CasualPlayer.h"
#include "game/logic/solver/DealListBuilder.h"
#include "game/logic/solver/KlondikeSolver.h"
#include "korvet/core/BuildSettings.h"
#include "korvet/core/crypto/Cryptography.h"
#include "tests/game/solver/GameReplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace solitaire {
namespace {

class WinningDealLists : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoots({KV_SOURCE_RESOURCES_DIR}); }
    void TearDown() override { engine::Resources::ResetForTests(); }

    static std::vector<WinningDeal> Load(const DealListSpec& spec)
    {
        auto deals = korvet::Cryptography::LoadResourceAndDeserialize<std::vector<WinningDeal>>(
            korvet::BuildSettings::DealListPassword(), "WinningDeals/" + spec.name);
        return deals ? *deals : std::vector<WinningDeal>{};
    }
    static std::vector<DealListSpec> Lists() { return DealListBuilder::GameLists(DealListBuilder::ShippedSeed); }
};

TEST_F(WinningDealLists, EveryListDeciphersAndHoldsTheRatesTheGameAsksFor)
{
    ASSERT_EQ(Lists().size(), 13u);
    for (const DealListSpec& spec : Lists()) {
        SCOPED_TRACE(spec.name);
        const std::vector<WinningDeal> deals = Load(spec);
        ASSERT_GE(deals.size(), 200u);
        std::set<std::string> seen;
        int at91 = 0;
        int at70 = 0;
        int at50 = 0;
        for (const WinningDeal& deal : deals) {
            EXPECT_TRUE(SolverLayout::ParseDeal(deal.deal)) << deal.deal;
            EXPECT_TRUE(deal.GetDistribution().IsValid()) << deal.deal;
            EXPECT_TRUE(seen.insert(deal.deal).second) << "twice: " << deal.deal;
            EXPECT_GE(deal.completion, 0.0f);
            EXPECT_LE(deal.completion, 100.0f);
            EXPECT_EQ(deal.completion, std::floor(deal.completion));
            at91 += deal.completion >= 91 ? 1 : 0;
            at70 += deal.completion >= 70 ? 1 : 0;
            at50 += deal.completion >= 50 ? 1 : 0;
        }
        EXPECT_GE(at70, 20);
        EXPECT_GE(at50, 20);
        if (spec.name.rfind("Normal1/", 0) == 0) {
            EXPECT_GE(at91, 20) << "the first game takes a Normal1 deal of 91 or more";
        }
        // The game's thresholds pick clearly different deals: no level holds nearly all of the
        // one below it.
        EXPECT_LE(at91 * 10, at70 * 6) << at91 << " of " << at70;
        EXPECT_LE(at70 * 10, at50 * 8) << at70 << " of " << at50;
    }
}

TEST_F(WinningDealLists, AWrongPasswordDoesNotDecipher)
{
    EXPECT_THROW(korvet::Cryptography::LoadResourceAndDeserialize<std::vector<WinningDeal>>("0123456789", "WinningDeals/Normal3/0"),
                 korvet::CryptographyException);
}

// A few deals of every list: the solver wins them under the list's rules (the first one's line
// replayed through the game's commands), and the first one's rate is what the players give it.
TEST_F(WinningDealLists, SampledDealsAreWinnableAndRatedAsStored)
{
    KlondikeSolver solver(KlondikeSolver::Options{2'000'000});
    for (const DealListSpec& spec : Lists()) {
        const CasualPlayer player(CasualPlayer::Options{spec.attention});
        const std::vector<WinningDeal> deals = Load(spec);
        ASSERT_FALSE(deals.empty()) << spec.name;
        for (const std::size_t index : {std::size_t{0}, deals.size() / 2, deals.size() - 1}) {
            const std::string& deal = deals[index].deal;
            SCOPED_TRACE(spec.name + " " + deal);
            const SolverResult result = solver.Solve(*SolverLayout::FromDeal(deal), spec.rules);
            ASSERT_EQ(result.status, SolverStatus::Winnable);
            if (index != 0) {
                continue;
            }
            testing::GameReplay game(deal, spec.rules);
            for (const SolverAction& action : result.line) {
                ASSERT_EQ(game.Play(action), "");
            }
            EXPECT_TRUE(game.AllHome());
            EXPECT_EQ(player.CompletionRate(deal, spec.rules), static_cast<int>(deals[index].completion));
        }
    }
}

TEST_F(WinningDealLists, TheGeneratorRebuildsACommittedListExactly)
{
    const DealListSpec spec = Lists().front();
    DealListBuilder::Options options;
    options.threads = 4;
    const auto built = DealListBuilder(options).Build(spec);
    ASSERT_TRUE(built);
    const std::vector<WinningDeal> committed = Load(spec);
    ASSERT_EQ(built->size(), committed.size());
    for (std::size_t k = 0; k < committed.size(); ++k) {
        EXPECT_EQ((*built)[k].deal, committed[k].deal);
        EXPECT_EQ((*built)[k].completion, static_cast<int>(committed[k].completion));
    }
}

} // namespace
} // namespace solitaire

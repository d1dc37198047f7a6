// The solver's answers: lines that the game's own commands play to a won game under each rule
// set, lost tables proved lost, the budget and the stop flag, and repeatable answers.
#include "game/logic/solver/KlondikeSolver.h"

#include "game/logic/solver/SeededDeal.h"
#include "tests/game/solver/GameReplay.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace solitaire {
namespace {

struct Mode {
    const char* name;
    bool draw3;
    bool vegas;
};

// Every card of `suit` from rank `from` to 13, in order.
std::vector<SolverCard> Ranks(int suit, int from)
{
    std::vector<SolverCard> cards;
    for (int rank = from; rank <= 13; ++rank) {
        cards.push_back(MakeSolverCard(suit, rank));
    }
    return cards;
}

class SolverLinesReplay : public ::testing::TestWithParam<Mode> {};

// Seeded deals of every rule set: each winning line runs through the game's commands, action by
// action, to all 52 cards home, and the game's table matches the solver's copy after every action.
TEST_P(SolverLinesReplay, WinningLinesWinTheGame)
{
    const Mode mode = GetParam();
    const SolverRules rules = SolverRules::ForMode(mode.draw3, mode.vegas);
    KlondikeSolver solver(KlondikeSolver::Options{400'000});
    int won = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const std::string deal = SeededDealText(seed);
        SCOPED_TRACE(deal);
        const SolverResult result = solver.Solve(*SolverLayout::FromDeal(deal), rules);
        ASSERT_NE(result.status, SolverStatus::Invalid);
        if (result.status != SolverStatus::Winnable) {
            EXPECT_TRUE(result.line.empty());
            continue;
        }
        ++won;
        testing::GameReplay game(deal, rules);
        SolverLayout copy = game.Layout();
        int recycles = 0;
        for (const SolverAction& action : result.line) {
            ASSERT_EQ(game.Play(action), "") << action.ToString();
            ASSERT_TRUE(copy.Apply(action, rules)) << action.ToString();
            ASSERT_EQ(game.Layout(), copy) << action.ToString();
            recycles += action.kind == SolverAction::Kind::Recycle ? 1 : 0;
        }
        EXPECT_TRUE(game.AllHome());
        if (rules.recycleLimit >= 0) {
            EXPECT_LE(recycles, rules.recycleLimit);
        }
    }
    EXPECT_GE(won, mode.vegas && !mode.draw3 ? 1 : 6) << "too few seeded deals won to test anything";
}

INSTANTIATE_TEST_SUITE_P(Modes, SolverLinesReplay,
                         ::testing::Values(Mode{"Normal1", false, false}, Mode{"Normal3", true, false},
                                           Mode{"Vegas1", false, true}, Mode{"Vegas3", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Seven piles whose face-up cards are all red and none an ace or a king, everything else face
// down below them, nothing in the stock: not a single move.
SolverLayout NoMoveAtAll()
{
    const SolverCard tops[7] = {MakeSolverCard(1, 5), MakeSolverCard(1, 7), MakeSolverCard(1, 9), MakeSolverCard(4, 5),
                                MakeSolverCard(4, 7), MakeSolverCard(4, 9), MakeSolverCard(1, 11)};
    SolverLayout layout;
    int pile = 0;
    for (SolverCard card = 0; card < 52; ++card) {
        if (std::find(std::begin(tops), std::end(tops), card) == std::end(tops)) {
            layout.tableau[pile].push_back(card);
            pile = (pile + 1) % 7;
        }
    }
    for (int k = 0; k < 7; ++k) {
        layout.faceDown[k] = static_cast<int>(layout.tableau[k].size());
        layout.tableau[k].push_back(tops[k]);
    }
    return layout;
}

// Three suits home and the ace of spades face down under the two. The black two fits only on a
// red three, which is home below the kings; bringing hearts down onto the empty piles and the
// spades of the stock gets to it.
SolverLayout AceUnderTwoDeepInTheFoundations()
{
    SolverLayout layout;
    layout.foundation = {13, 0, 13, 13};
    layout.tableau[0] = {MakeSolverCard(2, 1), MakeSolverCard(2, 2)};
    layout.faceDown[0] = 1;
    layout.stock = Ranks(2, 3);
    return layout;
}

// The same but the three of hearts still on its foundation and a black four free: a red three must
// come back down so that the two can move off the ace (the three of hearts, or the three of
// diamonds once every diamond above it has been dug down onto the table).
SolverLayout AceUnderTwoWithThreeHome()
{
    SolverLayout layout;
    layout.foundation = {3, 0, 3, 13};
    layout.tableau[0] = {MakeSolverCard(2, 1), MakeSolverCard(2, 2)};
    layout.faceDown[0] = 1;
    layout.tableau[1] = {MakeSolverCard(3, 4)};
    layout.tableau[2] = {MakeSolverCard(1, 13), MakeSolverCard(2, 12)};
    layout.tableau[3] = {MakeSolverCard(3, 13), MakeSolverCard(1, 12)};
    layout.tableau[4] = {MakeSolverCard(2, 13)};
    layout.tableau[5] = {MakeSolverCard(1, 11)};
    for (int rank = 4; rank <= 10; ++rank) {
        layout.stock.push_back(MakeSolverCard(1, rank));
    }
    for (int rank = 5; rank <= 12; ++rank) {
        layout.stock.push_back(MakeSolverCard(3, rank));
    }
    for (int rank = 3; rank <= 11; ++rank) {
        layout.stock.push_back(MakeSolverCard(2, rank));
    }
    return layout;
}

TEST(KlondikeSolver, ProvesATableLostUnderEveryRuleSet)
{
    const SolverLayout layout = NoMoveAtAll();
    ASSERT_TRUE(layout.IsConsistent());
    KlondikeSolver solver;
    for (const Mode mode : {Mode{"Normal1", false, false}, Mode{"Normal3", true, false}, Mode{"Vegas1", false, true},
                            Mode{"Vegas3", true, true}}) {
        SCOPED_TRACE(mode.name);
        const SolverResult result = solver.Solve(layout, SolverRules::ForMode(mode.draw3, mode.vegas));
        EXPECT_EQ(result.status, SolverStatus::Unwinnable);
        EXPECT_TRUE(result.line.empty());
    }
}

// Digging: cards come back from a foundation only to free the one below them.
TEST(KlondikeSolver, DigsIntoAFoundationForACardBelowItsTop)
{
    const SolverLayout layout = AceUnderTwoDeepInTheFoundations();
    ASSERT_TRUE(layout.IsConsistent());
    const SolverRules rules = SolverRules::ForMode(false, false);
    const SolverResult result = KlondikeSolver().Solve(layout, rules);
    ASSERT_EQ(result.status, SolverStatus::Winnable);
    SolverLayout played = layout;
    for (const SolverAction& action : result.line) {
        ASSERT_TRUE(played.Apply(action, rules)) << action.ToString();
    }
    EXPECT_TRUE(played.IsWon());
}

TEST(KlondikeSolver, TakesACardBackFromItsFoundationWhenThatIsTheOnlyWay)
{
    const SolverLayout layout = AceUnderTwoWithThreeHome();
    ASSERT_TRUE(layout.IsConsistent());
    KlondikeSolver solver;
    for (const Mode mode : {Mode{"Normal1", false, false}, Mode{"Normal3", true, false}}) {
        SCOPED_TRACE(mode.name);
        const SolverRules rules = SolverRules::ForMode(mode.draw3, mode.vegas);
        const SolverResult result = solver.Solve(layout, rules);
        ASSERT_EQ(result.status, SolverStatus::Winnable);
        SolverLayout played = layout;
        bool tookBack = false;
        for (const SolverAction& action : result.line) {
            ASSERT_TRUE(played.Apply(action, rules)) << action.ToString();
            tookBack = tookBack || (SolverPile::IsFoundation(action.from) && (action.card == MakeSolverCard(1, 3) || action.card == MakeSolverCard(4, 3)));
        }
        EXPECT_TRUE(played.IsWon());
        EXPECT_TRUE(tookBack);
    }
}

// A table of draw one whose first position offers about a hundred moves: the twos of hearts and
// spades, each over a face-down king, can go down with chains of talon cards (three to seven of
// every suit, each on the next rank up) onto the eights on the table, and far behind them in the
// list the nine of hearts can move onto the ten of spades to free both aces.
SolverLayout ManyChainsBeforeTheAces()
{
    auto card = [](int suit, int rank) { return MakeSolverCard(suit, rank); };
    SolverLayout layout;
    layout.foundation = {0, 0, 2, 2};
    layout.tableau[0] = {card(2, 13), card(1, 2)};
    layout.tableau[1] = {card(1, 13), card(2, 2)};
    layout.tableau[6] = {card(1, 1), card(2, 1), card(1, 9)};
    const SolverCard tops[4] = {card(1, 8), card(4, 8), card(2, 8), card(2, 10)};
    std::vector<SolverCard> under;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 9; rank <= 13; ++rank) {
            const SolverCard c = card(suit, rank);
            if (c != card(1, 9) && c != card(2, 10) && c != card(2, 13) && c != card(1, 13)) {
                under.push_back(c);
            }
        }
    }
    for (int pile = 2; pile <= 5; ++pile) {
        layout.tableau[pile].assign(under.begin() + (pile - 2) * 4, under.begin() + (pile - 1) * 4);
        layout.tableau[pile].push_back(tops[pile - 2]);
    }
    for (int pile = 0; pile < 7; ++pile) {
        layout.faceDown[pile] = static_cast<int>(layout.tableau[pile].size()) - 1;
    }
    for (int rank = 3; rank <= 7; ++rank) {
        for (int suit = 1; suit <= 4; ++suit) {
            layout.stock.push_back(card(suit, rank));
        }
    }
    layout.stock.push_back(card(3, 8));
    return layout;
}

// No move is ever left out, however many a position offers: the verdict on a table with more
// moves than a list of fixed size would hold is a win, and its line plays.
TEST(KlondikeSolver, KeepsEveryMoveOfAPositionWithVeryMany)
{
    const SolverLayout layout = ManyChainsBeforeTheAces();
    ASSERT_TRUE(layout.IsConsistent());
    const SolverRules rules = SolverRules::ForMode(false, false);
    const SolverResult result = KlondikeSolver().Solve(layout, rules);
    EXPECT_GT(result.mostMoves, 90u);
    ASSERT_EQ(result.status, SolverStatus::Winnable);
    SolverLayout played = layout;
    for (const SolverAction& action : result.line) {
        ASSERT_TRUE(played.Apply(action, rules)) << action.ToString();
    }
    EXPECT_TRUE(played.IsWon());
}

// In seeded deal 270 the jack of diamonds turned up on S6 lies over the two and three of diamonds
// and both black queens: it can never go home nor onto a queen, so the deal is lost under every
// rule set, which the solver sees before searching (at draw three 1.2 million positions of
// search could not tell).
TEST(KlondikeSolver, SeesADealLostWhenACardCanNeverLeaveItsPile)
{
    // 270: a card that needs a card under it first. 2543: kings lie face down on cards that are
    // needed, and a king leaves only into an empty pile, but no pile can ever be emptied.
    for (const std::uint64_t seed : {270u, 2543u}) {
        const SolverLayout layout = *SolverLayout::FromDeal(SeededDealText(seed));
        KlondikeSolver solver;
        for (const Mode mode : {Mode{"Normal1", false, false}, Mode{"Normal3", true, false}, Mode{"Vegas1", false, true},
                                Mode{"Vegas3", true, true}}) {
            SCOPED_TRACE(std::string(mode.name) + " seed " + std::to_string(seed));
            const SolverResult result = solver.Solve(layout, SolverRules::ForMode(mode.draw3, mode.vegas));
            EXPECT_EQ(result.status, SolverStatus::Unwinnable);
            EXPECT_EQ(result.nodes, 0u);
        }
    }
}

// Cards above the given foundations, every one in the stock but those laid in the first pile.
SolverLayout OnePileOverTheStock(std::array<int, 4> foundation, std::vector<SolverCard> pile, int faceDown)
{
    SolverLayout layout;
    layout.foundation = foundation;
    layout.tableau[0] = pile;
    layout.faceDown[0] = faceDown;
    for (int suit = 1; suit <= 4; ++suit) {
        for (SolverCard card : Ranks(suit, foundation[suit - 1] + 1)) {
            if (std::find(pile.begin(), pile.end(), card) == pile.end()) {
                layout.stock.push_back(card);
            }
        }
    }
    return layout;
}

// The seven of hearts lies on the eight of spades, and everything that could take it off lies
// face down under both: the other black eight, the six of hearts before it, and the two red nines
// the eight could move onto with it. The other cards lie over the other piles, which offer much to
// play; the check before the search passes, and only the check inside it sees, at once, that the
// seven never comes off.
TEST(KlondikeSolver, SeesATableLostWhenACardCanNeverComeOffTheCardUnderIt)
{
    SolverLayout layout = OnePileOverTheStock(
        {5, 7, 7, 8}, {MakeSolverCard(1, 9), MakeSolverCard(4, 9), MakeSolverCard(3, 8), MakeSolverCard(1, 6), MakeSolverCard(2, 8), MakeSolverCard(1, 7)}, 4);
    // The other cards over six piles, the top one of each face up, so that there is much to play.
    for (std::size_t k = 0; k < layout.stock.size(); ++k) {
        layout.tableau[1 + k % 6].push_back(layout.stock[k]);
    }
    layout.stock.clear();
    for (int pile = 1; pile < 7; ++pile) {
        layout.faceDown[pile] = static_cast<int>(layout.tableau[pile].size()) - 1;
    }
    ASSERT_TRUE(layout.IsConsistent());
    KlondikeSolver solver(KlondikeSolver::Options{200'000});
    for (const Mode mode : {Mode{"Normal1", false, false}, Mode{"Normal3", true, false}, Mode{"Vegas1", false, true},
                            Mode{"Vegas3", true, true}}) {
        SCOPED_TRACE(mode.name);
        const SolverResult result = solver.Solve(layout, SolverRules::ForMode(mode.draw3, mode.vegas));
        EXPECT_EQ(result.status, SolverStatus::Unwinnable);
        if (!mode.draw3 && !mode.vegas) {
            EXPECT_LE(result.nodes, 10u) << "the other piles were searched";
        }
    }
}

// The nine of hearts lies on the ten of clubs over the face-down ten of spades, with the seven of
// hearts under all three: the nine can come off the ten of clubs only onto the ten of spades under
// it, once the ten of clubs has carried it away onto the jack of diamonds.
TEST(KlondikeSolver, WinsWhenARunCarriesACardOffTheCardsItNeeds)
{
    SolverLayout layout = OnePileOverTheStock(
        {6, 9, 9, 10}, {MakeSolverCard(1, 7), MakeSolverCard(2, 10), MakeSolverCard(3, 10), MakeSolverCard(1, 9)}, 2);
    layout.stock.erase(std::find(layout.stock.begin(), layout.stock.end(), MakeSolverCard(4, 11)));
    layout.tableau[1] = {MakeSolverCard(4, 11)};
    ASSERT_TRUE(layout.IsConsistent());
    KlondikeSolver solver;
    for (const Mode mode : {Mode{"Normal1", false, false}, Mode{"Normal3", true, false}}) {
        SCOPED_TRACE(mode.name);
        const SolverRules rules = SolverRules::ForMode(mode.draw3, mode.vegas);
        const SolverResult result = solver.Solve(layout, rules);
        ASSERT_EQ(result.status, SolverStatus::Winnable);
        SolverLayout played = layout;
        for (const SolverAction& action : result.line) {
            ASSERT_TRUE(played.Apply(action, rules)) << action.ToString();
        }
        EXPECT_TRUE(played.IsWon());
    }
}

TEST(KlondikeSolver, AWonTableNeedsNoAction)
{
    SolverLayout layout;
    layout.foundation = {13, 13, 13, 13};
    const SolverResult result = KlondikeSolver().Solve(layout, SolverRules::ForMode(true, true));
    EXPECT_EQ(result.status, SolverStatus::Winnable);
    EXPECT_TRUE(result.line.empty());
}

TEST(KlondikeSolver, RejectsATableThatIsNotOneOfThisGame)
{
    SolverLayout twice = AceUnderTwoDeepInTheFoundations();
    twice.stock.push_back(MakeSolverCard(2, 5)); // the five of spades twice
    SolverLayout brokenRun = AceUnderTwoWithThreeHome();
    std::swap(brokenRun.tableau[2][1], brokenRun.tableau[3][1]); // a queen on a king of its colour
    SolverLayout allDown = AceUnderTwoDeepInTheFoundations();
    allDown.faceDown[0] = 2; // a pile whose top card is face down
    for (const SolverLayout* layout : {&twice, &brokenRun, &allDown}) {
        EXPECT_EQ(KlondikeSolver().Solve(*layout, SolverRules{}).status, SolverStatus::Invalid);
        // A budget too small for any short search still sees it.
        for (const SolverRules rules : {SolverRules{}, SolverRules::ForMode(true, false)}) {
            EXPECT_EQ(KlondikeSolver(KlondikeSolver::Options{50}).Solve(*layout, rules).status, SolverStatus::Invalid);
        }
    }
    EXPECT_EQ(KlondikeSolver().Solve(NoMoveAtAll(), SolverRules{2, -1}).status, SolverStatus::Invalid);
}

// A deal that takes the solver many positions under draw three.
constexpr std::uint64_t HardSeed = 1002;

TEST(KlondikeSolver, StopsUndecidedWhenTheBudgetRunsOut)
{
    const SolverLayout layout = *SolverLayout::FromDeal(SeededDealText(HardSeed));
    const SolverResult result = KlondikeSolver(KlondikeSolver::Options{50}).Solve(layout, SolverRules::ForMode(true, false));
    EXPECT_EQ(result.status, SolverStatus::Undecided);
    EXPECT_LE(result.nodes, 60u);
    EXPECT_TRUE(result.line.empty());
}

// Draw-three deals whose winning lines the plain move order reaches only after millions of
// positions: the short searches' leanings win 87, 497, 694 and 798, and 708 is won once the
// line won under draw one with free recycling guides the searches after it.
TEST(KlondikeSolver, WinsDrawThreeDealsThePlainMoveOrderFindsLate)
{
    const SolverRules rules = SolverRules::ForMode(true, false);
    KlondikeSolver solver(KlondikeSolver::Options{1'200'000});
    for (const std::uint64_t seed : {87, 497, 694, 708, 798}) {
        SCOPED_TRACE(seed);
        SolverLayout table = *SolverLayout::FromDeal(SeededDealText(seed));
        const SolverResult result = solver.Solve(table, rules);
        ASSERT_EQ(result.status, SolverStatus::Winnable);
        for (const SolverAction& action : result.line) {
            ASSERT_TRUE(table.Apply(action, rules)) << action.ToString();
        }
        EXPECT_TRUE(table.IsWon());
    }
}

// Lost deals decided by the proof under draw one with free recycling, which comes after one short
// search of each leaning: under draw three 62 costs little more than those five (60,000
// positions), and 271's proof takes about 785,000 positions of the million; under draw one 716's
// takes about 20,000 after them. In Vegas draw one that proof runs out, and the main search,
// whose space a single pass through the stock keeps small, proves the loss with its reserve.
TEST(KlondikeSolver, ProvesLossesWithinTheScheduleShares)
{
    struct Case {
        std::uint64_t seed;
        SolverRules rules;
        std::uint64_t budget;
        std::uint64_t mostNodes;
    };
    const SolverRules draw3 = SolverRules::ForMode(true, false);
    for (const Case& c : {Case{62, draw3, 1'200'000, 61'000}, Case{271, draw3, 1'000'000, 1'000'000},
                          Case{716, SolverRules::ForMode(false, false), 1'200'000, 90'000},
                          Case{617, SolverRules::ForMode(false, true), 1'200'000, 1'200'000}}) {
        SCOPED_TRACE(c.seed);
        const SolverResult result = KlondikeSolver(KlondikeSolver::Options{c.budget}).Solve(*SolverLayout::FromDeal(SeededDealText(c.seed)), c.rules);
        EXPECT_EQ(result.status, SolverStatus::Unwinnable);
        EXPECT_LE(result.nodes, c.mostNodes);
    }
}

TEST(KlondikeSolver, StopsUndecidedWhenTheStopFlagIsRaised)
{
    std::atomic<bool> stop{true};
    const SolverLayout layout = *SolverLayout::FromDeal(SeededDealText(HardSeed));
    const SolverResult result = KlondikeSolver(KlondikeSolver::Options{50'000'000, &stop}).Solve(layout, SolverRules::ForMode(true, false));
    EXPECT_EQ(result.status, SolverStatus::Undecided);
    EXPECT_LE(result.nodes, 2048u);
}

TEST(KlondikeSolver, GivesTheSameAnswerEveryTime)
{
    const SolverRules rules = SolverRules::ForMode(true, false);
    KlondikeSolver reused(KlondikeSolver::Options{40'000});
    for (std::uint64_t seed = 20; seed < 24; ++seed) {
        const SolverLayout layout = *SolverLayout::FromDeal(SeededDealText(seed));
        const SolverResult first = reused.Solve(layout, rules);
        const SolverResult again = reused.Solve(layout, rules);
        const SolverResult fresh = KlondikeSolver(KlondikeSolver::Options{40'000}).Solve(layout, rules);
        EXPECT_EQ(first.status, again.status);
        EXPECT_EQ(first.nodes, fresh.nodes);
        EXPECT_EQ(first.line, again.line);
        EXPECT_EQ(first.line, fresh.line);
    }
}

} // namespace
} // namespace solitaire

// The solver's verdicts against a plain search over every legal action, on seeded endgames of two
// sizes under each rule set: the moves the solver leaves out never hide a win, and its wins are real.
// The plain search takes at most two cards back from the foundations per line (with more the
// cards in play, and its search, grow without end), so a table it cannot win may still be won
// by the solver; a table it wins must be won by the solver too.
#include "game/logic/solver/KlondikeSolver.h"

#include "game/logic/solver/SeededDeal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace solitaire {
namespace {

constexpr int TakenBackAtMost = 2;

// Every legal action of the table, under the game's rules; cards come back from the foundations
// only while `takenBack` is below the limit.
std::vector<SolverAction> LegalActions(const SolverLayout& layout, const SolverRules& rules, int takenBack)
{
    std::vector<SolverAction> actions;
    if (!layout.stock.empty()) {
        actions.push_back(SolverAction::Draw());
    } else if (!layout.waste.empty() && rules.CanRecycle(layout.recycleCount)) {
        actions.push_back(SolverAction::Recycle());
    }
    auto offer = [&](int from, SolverCard card, int count) {
        for (int to = 1; to <= 11; ++to) {
            SolverLayout copy = layout;
            const SolverAction action = SolverAction::Move(from, to, card, count);
            if (copy.Apply(action, rules)) {
                actions.push_back(action);
            }
        }
    };
    for (int pile = 0; pile < 7; ++pile) {
        const auto& cards = layout.tableau[pile];
        for (int k = layout.faceDown[pile]; k < static_cast<int>(cards.size()); ++k) {
            offer(SolverPile::Tableau(pile), cards[k], static_cast<int>(cards.size()) - k);
        }
    }
    if (!layout.waste.empty()) {
        offer(SolverPile::Waste, layout.waste.back(), 1);
    }
    for (int suit = 1; suit <= 4 && takenBack < TakenBackAtMost; ++suit) {
        if (layout.foundation[suit - 1] > 0) {
            offer(suit, MakeSolverCard(suit, layout.foundation[suit - 1]), 1);
        }
    }
    return actions;
}

// The table as text; the recycle count only where the rules limit it.
std::string Describe(const SolverLayout& layout, const SolverRules& rules)
{
    std::string text;
    for (int pile = 0; pile < 7; ++pile) {
        text.append(layout.tableau[pile].begin(), layout.tableau[pile].end());
        text += static_cast<char>(100 + layout.faceDown[pile]);
    }
    text.append(layout.stock.begin(), layout.stock.end());
    text += '|';
    text.append(layout.waste.begin(), layout.waste.end());
    if (rules.recycleLimit >= 0) {
        text += static_cast<char>(100 + layout.recycleCount);
    }
    return text;
}

// Depth first over every legal action, with the tables seen kept aside; an explicit stack,
// since lines of draws run deep.
bool WinnableByEveryAction(const SolverLayout& start, const SolverRules& rules)
{
    struct Node {
        SolverLayout layout;
        int takenBack;
    };
    std::unordered_set<std::string> seen{Describe(start, rules) + '0'};
    std::vector<Node> stack{Node{start, 0}};
    while (!stack.empty()) {
        const Node node = std::move(stack.back());
        stack.pop_back();
        if (node.layout.IsWon()) {
            return true;
        }
        for (const SolverAction& action : LegalActions(node.layout, rules, node.takenBack)) {
            Node next{node.layout, node.takenBack + (SolverPile::IsFoundation(action.from) ? 1 : 0)};
            next.layout.Apply(action, rules);
            if (seen.insert(Describe(next.layout, rules) + static_cast<char>('0' + next.takenBack)).second) {
                stack.push_back(std::move(next));
            }
        }
    }
    return false;
}

// How big an endgame is: how many tableau piles take the cards left, and the lowest rank a
// foundation may be at (each is at a random rank from there up to 13).
struct EndgameSize {
    int piles;
    int lowestFoundation;
};

// An endgame: each suit home up to a random rank, the other cards dealt at random over the
// tableau piles (each pile's top card face up, the rest face down), the stock and the waste.
SolverLayout Endgame(std::uint64_t seed, EndgameSize size)
{
    SeededRandom random(seed);
    SolverLayout layout;
    std::vector<SolverCard> rest;
    for (int suit = 1; suit <= 4; ++suit) {
        layout.foundation[suit - 1] = size.lowestFoundation + random.Below(14 - size.lowestFoundation);
        for (int rank = layout.foundation[suit - 1] + 1; rank <= 13; ++rank) {
            rest.push_back(MakeSolverCard(suit, rank));
        }
    }
    for (std::size_t k = rest.size(); k > 1; --k) {
        std::swap(rest[k - 1], rest[random.Below(static_cast<int>(k))]);
    }
    for (SolverCard card : rest) {
        const int place = random.Below(10);
        if (place < 7) {
            layout.tableau[place % size.piles].push_back(card);
        } else if (place < 9) {
            layout.stock.push_back(card);
        } else {
            layout.waste.push_back(card);
        }
    }
    for (int pile = 0; pile < 7; ++pile) {
        layout.faceDown[pile] = std::max(0, static_cast<int>(layout.tableau[pile].size()) - 1);
    }
    return layout;
}

struct Mode {
    const char* name;
    bool draw3;
    bool vegas;
};

struct Case {
    Mode mode;
    EndgameSize size;
    int endgames;
    int lostAtLeast; // lost endgames the seeds are known to give, so both verdicts are checked
};

std::string CaseName(const Case& c)
{
    return std::string(c.mode.name) + "_" + std::to_string(c.size.piles) + "Piles_From" + std::to_string(c.size.lowestFoundation);
}

void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

class SolverSoundness : public ::testing::TestWithParam<Case> {};

TEST_P(SolverSoundness, AgreesWithASearchOverEveryLegalAction)
{
    const Case c = GetParam();
    const SolverRules rules = SolverRules::ForMode(c.mode.draw3, c.mode.vegas);
    KlondikeSolver solver;
    int won = 0;
    int lost = 0;
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(c.endgames); ++seed) {
        const SolverLayout layout = Endgame(seed, c.size);
        ASSERT_TRUE(layout.IsConsistent());
        const bool winnable = WinnableByEveryAction(layout, rules);
        const SolverResult result = solver.Solve(layout, rules);
        ASSERT_NE(result.status, SolverStatus::Undecided) << seed;
        if (winnable) {
            EXPECT_EQ(result.status, SolverStatus::Winnable) << "endgame " << seed;
        }
        if (result.status == SolverStatus::Winnable) {
            SolverLayout played = layout;
            for (const SolverAction& action : result.line) {
                ASSERT_TRUE(played.Apply(action, rules)) << "endgame " << seed << ": " << action.ToString();
            }
            EXPECT_TRUE(played.IsWon());
        }
        (winnable ? won : lost) += 1;
    }
    // Wins must be well represented, or the check says little.
    EXPECT_GT(won, c.endgames / 4);
    EXPECT_GE(lost, c.lostAtLeast);
}

// Small endgames in numbers, and larger ones (more piles, lower foundations, so more cards face
// down and in the talon) under every rule set.
std::vector<Case> Cases()
{
    const Mode modes[] = {{"Normal1", false, false}, {"Normal3", true, false}, {"Vegas1", false, true}, {"Vegas3", true, true}};
    std::vector<Case> cases;
    for (const Mode& mode : modes) {
        cases.push_back(Case{mode, EndgameSize{2, 8}, 60, 2});
    }
    for (const Mode& mode : modes) {
        cases.push_back(Case{mode, EndgameSize{3, 7}, 12, 0});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Endgames, SolverSoundness, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

} // namespace
} // namespace solitaire

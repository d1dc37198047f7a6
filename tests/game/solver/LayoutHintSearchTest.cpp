// The hint search on the solver's table against the game's own hint search: each of the six
// strategies answers the same on every table of casual players' games under each rule set.
#include "game/logic/solver/LayoutHintSearch.h"

#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/model/CardModel.h"
#include "game/logic/solver/CasualPlayer.h"
#include "game/logic/solver/SeededDeal.h"
#include "tests/game/solver/GameReplay.h"

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// The name becomes the suffix of the test's name; the two flags go to SolverRules::ForMode.
struct Mode {
    const char* name;
    bool draw3;
    bool vegas;
};

// An answer as text, so that a mismatch shows both sides.
std::string Describe(bool found, std::optional<SolverCard> card, int target)
{
    // Card and target are left out when nothing was found, so values a failed strategy leaves
    // behind cannot cause a mismatch.
    if (!found) {
        return "none";
    }
    // A move found without a card still shows its target: no card and target 0 read "-->0".
    std::string text = card ? std::string{SolverRankChar(CardRank(*card)), SolverSuitChar(CardSuit(*card))} : "-";
    return text + "->" + std::to_string(target);
}

// The game's strategies answer through a card pointer and an optional stack. Both are turned into
// solver numbers here, with 0 for no target, so that the text can equal that of LayoutAnswer.
std::string GameAnswer(const GameModel& model, AvailableMoveUtility::Strategy strategy)
{
    CardModel* card = nullptr;
    std::optional<StackType> target;
    const bool found = strategy(model, card, target);
    std::optional<SolverCard> code;
    if (card) {
        code = MakeSolverCard(static_cast<int>(card->Suit), card->Value);
    }
    return Describe(found, code, target ? static_cast<int>(*target) : 0);
}

std::string LayoutAnswer(const SolverLayout& layout, const SolverRules& rules, LayoutHintSearch::Strategy strategy)
{
    LayoutHintSearch::Answer answer;
    const bool found = strategy(layout, rules, answer);
    return Describe(found, answer.card, answer.target);
}

class HintSearchAgainstTheGame : public ::testing::TestWithParam<Mode> {};

// Records a casual player's game on the solver's table, replays it through the game's commands,
// and puts the same questions to both searches before each action and once after the last.
TEST_P(HintSearchAgainstTheGame, EveryStrategyAnswersAsTheGamesOwn)
{
    // Strategies are paired by index, so this order must match that of
    // LayoutHintSearch::Strategies.
    static const AvailableMoveUtility::Strategy gameStrategies[6] = {
        &AvailableMoveUtility::CheckAvailableMoveToFreeHiddenCard,
        &AvailableMoveUtility::CheckAvailableMoveToFreePile,
        &AvailableMoveUtility::CheckAvailableMoveToMoveDiscardTopCard,
        &AvailableMoveUtility::CheckAvailableMoveToMoveTopCardToFondations,
        &AvailableMoveUtility::CheckAvailableMoveToMoveCardToPileToFreeCardToSuit,
        &AvailableMoveUtility::CheckAvailableMoveToMoveFromAccessibleCardInDiscardAndBuyDraw,
    };
    const SolverRules rules = SolverRules::ForMode(GetParam().draw3, GetParam().vegas);
    const CasualPlayer player(CasualPlayer::Options{0.5, 250});
    int tables = 0;
    int blocked = 0;
    for (std::uint64_t seed = 60; seed < 80; ++seed) {
        const std::string deal = SeededDealText(seed);
        std::vector<SolverAction> actions;
        // The player and the replay start from the same deal text, which is what makes the
        // recorded actions playable in the game below.
        player.Play(*SolverLayout::FromDeal(deal), rules, seed, &actions);
        testing::GameReplay game(deal, rules);
        // The bound is inclusive because n actions pass through n + 1 tables: 30 actions give 31,
        // the last being the one where the player stopped.
        for (std::size_t step = 0; step <= actions.size(); ++step) {
            // Read from the game and not from the player's copy, so both searches look at the same
            // table.
            const SolverLayout layout = game.Layout();
            for (int s = 0; s < 6; ++s) {
                ASSERT_EQ(LayoutAnswer(layout, rules, LayoutHintSearch::Strategies[s]), GameAnswer(game.Model(), gameStrategies[s]))
                    << "strategy " << s + 1 << " after " << step << " actions of " << deal;
            }
            // The combined search is compared too, as the six separate answers do not show which
            // of them it picks.
            const auto answer = LayoutHintSearch::CheckAvailableMove(layout, rules);
            ASSERT_EQ(Describe(answer.found, answer.card, answer.target),
                      GameAnswer(game.Model(), &AvailableMoveUtility::CheckAvailableMove));
            // Counts tables without a hint, not games.
            blocked += answer.found ? 0 : 1;
            ++tables;
            if (step < actions.size()) {
                ASSERT_EQ(game.Play(actions[step]), "");
            }
        }
    }
    // Guards against passing on too little play: 20 seeds must give over 400 tables, so more than
    // 20 a game on average. The next check makes sure the combined search also had to answer that
    // there is no move.
    EXPECT_GT(tables, 400);
    EXPECT_GT(blocked, 0) << "some games should end blocked";
}

// GoogleTest needs these names to be unique and made of letters and digits, so a new mode's name
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Modes, HintSearchAgainstTheGame,
                         ::testing::Values(Mode{"Normal1", false, false}, Mode{"Normal3", true, false},
                                           Mode{"Vegas1", false, true}, Mode{"Vegas3", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace solitaire

/*
 * Deals games through the controller and checks the piles, the rules in force, the linked cards
 * and the calls that reach the board. The fixture plugs in the recording doubles before each test,
 * because dealing already talks to them. Tests that look at later calls clear the recorded list
 * first or attach the board late.
 */
#include "game/logic/controller/GameController.h"

#include "tests/game/logic/Fakes.h"
#include "tests/game/logic/TableNotation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace solitaire {
namespace {

class Dealing : public ::testing::Test {
protected:
    void SetUp() override
    {
        game.SetBoardView(&board);
        game.SetCardRegistry(&registry);
        game.SetPlayerSettings(&settings);
    }

    GameController game;
    testing::RecordingBoardView board;
    testing::RecordingCardRegistry registry;
    testing::FakePlayerSettings settings;
};

TEST_F(Dealing, DealsFromTheEndOfTheCardListAndTurnsEachPilesTopCard)
{
    game.InitializeGameData(std::nullopt, CardDistribution::Random(), std::nullopt);
    const GameModel& model = *game.GameData();
    // S1 takes id 51, S2 takes 50 and 49, and so on to S7. That uses 1+2+...+7 = 28 cards, so ids
    // 0 to 23 remain as the stock in list order.
    const std::vector<std::vector<int>> piles = {
        {51}, {50, 49}, {48, 47, 46}, {45, 44, 43, 42}, {41, 40, 39, 38, 37}, {36, 35, 34, 33, 32, 31}, {30, 29, 28, 27, 26, 25, 24}};
    for (int k = 0; k < 7; ++k) {
        // Relies on S1 to S7 being consecutive enumerators.
        const StackModel& pile = model.GetStack(static_cast<StackType>(static_cast<int>(StackType::S1) + k));
        std::vector<int> ids;
        for (const CardModel* card : pile.Cards) ids.push_back(card->Id);
        EXPECT_EQ(ids, piles[k]);
        for (const CardModel* card : pile.Cards) EXPECT_EQ(card->IsFacedDown, card != pile.Top());
    }
    const StackModel& stock = model.GetStack(StackType::Buy);
    ASSERT_EQ(stock.Count(), 24);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(stock.Cards[i]->Id, i);
    EXPECT_EQ(testing::TableFault(model), "");
}

TEST_F(Dealing, ANewGameTakesThePlayersRulesFreshModelsAndAStandingClock)
{
    // Set before the deal, since the game asks for the player's choices while it is being set up.
    settings.draw3 = true;
    settings.vegas = true;
    game.InitializeGameData(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(game.GameData()->gameSettings, GameSettingsModel(true, true));
    EXPECT_EQ(game.Score().ScoreData().Value(), -52);
    EXPECT_FALSE(game.Time().IsRunning());
    EXPECT_EQ(game.Commands().MoveData().MoveCount(), 0);
    ASSERT_EQ(registry.linked.size(), 1u);
    EXPECT_EQ(registry.linked[0].size(), 52u);
    // The registry gets pointers to the game's own cards, in id order, not to copies.
    EXPECT_EQ(registry.linked[0][7], &game.GameData()->Cards()[7]);
    // The board is reset and every card laid out once.
    EXPECT_NE(std::find(board.calls.begin(), board.calls.end(), "initialize"), board.calls.end());
    EXPECT_EQ(board.calls.back(), "stock open");
    EXPECT_EQ(board.moves.size(), 52u);
}

TEST_F(Dealing, GivenRulesWinOverThePlayersAndAreTheGamesOwnCopy)
{
    GameSettingsModel rules(false, true);
    game.InitializeGameData(std::nullopt, std::nullopt, rules);
    // Changed after the deal, so a game that held on to the caller's object would now report
    // false. The player's own settings have Vegas off, so true can only come from the rules passed
    // in.
    rules.SetVegasScore(false);
    EXPECT_TRUE(game.GameData()->gameSettings.VegasScore());
}

TEST_F(Dealing, FlippingACardToTheSideItShowsDoesNothing)
{
    game.InitializeGameData(std::nullopt, std::nullopt, std::nullopt);
    CardModel& top = *game.GameData()->GetStack(StackType::S3).Top();
    // The deal has already filled the list; without this the checks below would see its calls too.
    board.calls.clear();
    EXPECT_FALSE(game.FlipCardTo(top, false));
    EXPECT_TRUE(board.calls.empty());
    EXPECT_TRUE(game.FlipCardTo(top, true));
    EXPECT_EQ(board.calls, std::vector<std::string>{"rotate " + std::to_string(top.Id) + " down"});
}

TEST_F(Dealing, AVegasDrawOneStockIsMarkedClosedOnceItCannotBeRecycled)
{
    auto vegas = testing::MakeGame("S1: kh", {.vegas = true});
    EXPECT_FALSE(vegas->CanRebuildBuyStack());
    // Attached only now, so what the board records comes from InitializeView and not from building
    // the table.
    vegas->SetBoardView(&board);
    vegas->InitializeView();
    EXPECT_EQ(board.calls.back(), "stock closed");
}

} // namespace
} // namespace solitaire

/*
 * Checks the events and the copying of the rules, the recycle count event, and what a newly built
 * game contains. Events of the rules belong to one settings object, while the recycle count event
 * is static and shared by all games, so its fixture subscribes and unsubscribes around each test.
 * Games are built either from a deal with rules or from a saved record.
 */
#include "game/logic/model/GameModel.h"

#include "game/logic/save/GameDataSaved.h"
#include "game/logic/model/MoveModel.h"
#include "game/logic/model/ScoreModel.h"
#include "game/logic/model/TimeModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace solitaire {
namespace {

TEST(GameSettingsModel, RaisesItsEventOnEveryAssignmentEvenUnchanged)
{
    GameSettingsModel settings;
    std::vector<std::pair<SettingsItem, bool>> seen;
    settings.Draw3Change.Add([&](SettingsItem item, bool value) { seen.emplace_back(item, value); });
    settings.VegasScoreActiveChanged.Add([&](SettingsItem item, bool value) { seen.emplace_back(item, value); });
    // Setters do not filter out repeated values, so a listener that cares only about real changes
    // has to compare for itself.
    settings.SetDraw3(false);
    settings.SetVegasScore(true);
    EXPECT_EQ(seen, (std::vector<std::pair<SettingsItem, bool>>{{SettingsItem::CARD_DRAWED, false},
                                                                {SettingsItem::VEGAS_SCORE, true}}));
}

TEST(GameSettingsModel, ACopyHasItsOwnEventsAndTheSameChoices)
{
    GameSettingsModel settings(true, true);
    int raised = 0;
    settings.Draw3Change.Add([&](SettingsItem, bool) { ++raised; });
    // Copying takes the two choices but not the subscribers. A change to the copy therefore
    // neither reaches the handler added above nor alters the original.
    GameSettingsModel copy(settings);
    copy.SetDraw3(false);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(settings.Draw3());
    EXPECT_EQ(GameSettingsModel(settings).GameMode(), GameMode::Vegas3);
    EXPECT_EQ(GameSettingsModel(false, true).GameMode(), GameMode::Vegas1);
    EXPECT_EQ(GameSettingsModel(true, false).GameMode(), GameMode::Normal3);
}

class RecycleCountEvent : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler captures the fixture, so TearDown must remove it before the fixture goes
        // away.
        token = GameModel::BuyRebuildCountChangeEventHandler().Add([this](int count) { counts.push_back(count); });
    }
    void TearDown() override { GameModel::BuyRebuildCountChangeEventHandler().Remove(token); }

    std::vector<int> counts;
    engine::EventToken token = 0;
};

TEST_F(RecycleCountEvent, IsRaisedInVegasGamesOnly)
{
    GameModel standard(std::nullopt, std::nullopt, GameSettingsModel(true, false));
    // The count is stored in a standard game as well; only the event is held back.
    standard.SetBuyRebuildCount(1);
    EXPECT_TRUE(counts.empty());
    GameModel vegas(std::nullopt, std::nullopt, GameSettingsModel(true, true));
    vegas.SetBuyRebuildCount(2);
    EXPECT_EQ(counts, std::vector<int>{2});
}

TEST_F(RecycleCountEvent, ARestoredVegasGameRaisesItOnceWithTheSavedCount)
{
    GameModel vegas(std::nullopt, std::nullopt, GameSettingsModel(true, true));
    vegas.SetBuyRebuildCount(1);
    // Setting the count on the first game has raised the event already; cleared here, the list
    // shows only what restoring does.
    counts.clear();
    const GameDataSaved record(vegas, ScoreModel(true, true), TimeModel(), MoveModel());
    GameModel restored(std::nullopt, record);
    // Exactly one entry means listeners do not first see a 0 from a fresh game and then the saved
    // 1.
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_EQ(restored.BuyRebuildCount(), 1);
}

TEST(GameModel, ANewGameHoldsTheDealsCardsInNoPileYet)
{
    const CardDistribution deal = CardDistribution::Random();
    GameModel game(std::nullopt, deal, GameSettingsModel());
    ASSERT_EQ(game.Cards().size(), 52u);
    EXPECT_EQ(game.Distribution, deal);
    // Reading the deal back from the cards gives the same text only if the cards kept the order of
    // the deal.
    EXPECT_EQ(CardDistribution::FromCards(game.Cards()), deal);
    for (const CardModel& card : game.Cards()) {
        EXPECT_TRUE(card.IsFacedDown);
        EXPECT_EQ(card.stack, nullptr);
        // Compares addresses: the lookup must return the game's own card, as commands and piles
        // refer to cards by pointer.
        EXPECT_EQ(game.CardById(card.Id), &card);
    }
    for (StackType type : GameModel::StackOrder) EXPECT_EQ(game.GetStack(type).stackType, type);
    EXPECT_FALSE(game.UsedJoker);
    EXPECT_FALSE(game.Date.has_value());
}

TEST(GameModel, ADealWithoutItsFiftyTwoCardsIsReplacedByARandomOne)
{
    // Three names are not a full deck. The caller gets a playable game all the same, but its
    // Distribution is then not the one passed in.
    GameModel game(std::nullopt, CardDistribution("AH,2H,3H"), GameSettingsModel());
    EXPECT_EQ(game.Cards().size(), 52u);
    EXPECT_TRUE(game.Distribution.IsValid());
}

} // namespace
} // namespace solitaire

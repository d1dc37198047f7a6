/*
 * Saves games through a data cache held in memory and resumes them in a second controller, so that
 * what the second one knows has come through the stored text. A save writes the current game's
 * date and, under a key built from that date, a JSON record in Base64. Resuming reads both back
 * and rebuilds table, score, clock and undo history. A record that cannot be played is set aside
 * under a ".bak" key, and a new game is dealt in its place.
 */
#include "game/logic/save/SaveLoadManager.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "tests/game/logic/TableNotation.h"
#include "tests/game/support/FittingHistory.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/IDataCacheStorage.h"
#include "engine/core/testing/FramePump.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace solitaire {
namespace {

// An in-memory data cache and no deal lists, so a first game is a random deal.
class SavedGameStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::testing::ResetEngine();
        auto dict = std::make_unique<korvet::DataCacheStorageDict>();
        // The raw pointer has to be taken before the move below empties dict. The cache owns the
        // storage from then on, and the fixture only looks into it.
        storage = dict.get();
        korvet::DataCache::SetStorage(std::move(dict));
        SaveLoadManager::ResetForTests();
        WinningDealsManager::ResetForTests();
        WinningDealsManager::Instance().SetListLoader([](const std::string&) { return std::nullopt; });
    }
    void TearDown() override
    {
        WinningDealsManager::ResetForTests();
        korvet::DataCache::ResetForTests();
        engine::testing::ResetEngine();
    }

    // Looks the key up with at(), which throws when nothing was stored, so a missing record fails
    // the test instead of reading as an empty one.
    std::string Stored(const std::string& key) { return korvet::DataCache::DecodeBase64(storage->data.at(key)); }

    korvet::DataCacheStorageDict* storage = nullptr;
};

TEST_F(SavedGameStore, SavesTheEmptyDateAndTheRecordUnderTheNormalKey)
{
    auto game = testing::MakeGame("S1: kh | Buy: 2c");
    // A random deal has no date, so its record goes under the same key that BuildGameKey gives for
    // nullopt.
    game->GameData()->Distribution = CardDistribution::Random();
    game->Save();
    EXPECT_EQ(Stored("CurrentGame"), "\"\"");
    // Both sides are compared as parsed JSON, so spacing in the stored text does not matter.
    EXPECT_EQ(nlohmann::json::parse(Stored("Games_Normal")), nlohmann::json(game->BuildSavedGame()));
    EXPECT_EQ(SaveLoadManager::BuildGameKey(std::nullopt), "Games_Normal");
    EXPECT_EQ(SaveLoadManager::Instance().LoadCurrentGame(), std::nullopt);
    const auto keys = korvet::DataCache::GetIdsList();
    ASSERT_TRUE(keys.has_value());
    EXPECT_TRUE(keys->Contains("CurrentGame") && keys->Contains("Games_Normal"));
}

TEST_F(SavedGameStore, ARestoredGameCanUndoTheDrawItWasSavedAfter)
{
    GameController first;
    first.InitializeGameData(std::nullopt, std::nullopt, GameSettingsModel(true, true));
    first.Commands().DoCommand(std::make_unique<MoveBuyToDiscardCommand>());
    first.Time().Start();
    first.Time().OnTimeChanged(37.5f);
    first.Save();

    GameController second;
    second.ResumeGame();
    EXPECT_EQ(testing::Describe(*second.GameData()), testing::Describe(*first.GameData()));
    // A Vegas game starts at -52, a draw is worth 0 there, and the ten-second penalty spares Vegas
    // games, so the score is unchanged after 37.5 seconds.
    EXPECT_EQ(second.Score().ScoreData().Value(), -52);
    EXPECT_FLOAT_EQ(second.Time().TimeData().GameTime(), 37.5f);
    // The counter holds what is left after the full tens: 37.5 - 30 = 7.5. Saving it keeps the
    // next ten-second step from shifting after a resume.
    EXPECT_FLOAT_EQ(second.Time().TimeData().TenSecondCounter(), 7.5f);
    EXPECT_EQ(second.Commands().MoveData().MoveCount(), 1);
    // The second controller never ran the draw itself, so this undo works only if the command was
    // rebuilt from the record with enough detail to reverse it.
    ASSERT_TRUE(second.Commands().UndoLastCommand());
    EXPECT_TRUE(second.GameData()->GetStack(StackType::Discard).Empty());
    EXPECT_EQ(second.GameData()->GetStack(StackType::Buy).Count(), 24);
}

TEST_F(SavedGameStore, AWonGameKeepsItsFlagThroughASave)
{
    std::unique_ptr<GameController> first = testing::MakeGame(testing::WonTable);
    // The flag is set by hand, not reached by playing, and it must be set before Save, which
    // records the state as it is at that moment.
    first->GameData()->IsWon = true;
    testing::GiveFittingHistory(*first);
    first->Save();
    GameController second;
    second.ResumeGame();
    EXPECT_TRUE(second.GameData()->IsWon);
    EXPECT_EQ(second.GameData()->Distribution, first->GameData()->Distribution);
}

TEST_F(SavedGameStore, AnUnplayableRecordIsKeptAsideAndANewGameIsDealt)
{
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
    };
    // Each kind of damage leaves valid JSON, so the fault shows only when the content is examined:
    // a card listed twice, a command type that is not known, and an array where an object belongs.
    const Case cases[] = {
        {"card in two piles", [](nlohmann::json& j) { j["pile2"].push_back(j["pile1"][0]); }},
        {"unknown command", [](nlohmann::json& j) { j["moves"] = {{{"$type", "Format"}}}; }},
        {"not a record", [](nlohmann::json& j) { j = nlohmann::json::array({1, 2}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameController first;
        first.InitializeGameData(std::nullopt, std::nullopt, std::nullopt);
        first.Save();
        nlohmann::json json = nlohmann::json::parse(Stored("Games_Normal"));
        c.damage(json);
        // The damaged record is encoded again like a real one, so the load gets past decoding and
        // fails on the content. The text is kept to compare with the backup.
        const std::string damaged = korvet::DataCache::EncodeBase64(json.dump());
        storage->data["Games_Normal"] = damaged;
        storage->data.erase("Games_Normal.bak");   // the case before kept its own

        GameController second;
        second.ResumeGame();
        ASSERT_NE(second.GameData(), nullptr);
        EXPECT_EQ(testing::TableFault(*second.GameData()), "");
        // A count of zero shows a new deal, with nothing carried over from the rejected history.
        EXPECT_EQ(second.Commands().MoveData().MoveCount(), 0);
        // The backup must equal the stored text exactly, and the original key must be gone, so the
        // next resume does not meet the same record again.
        EXPECT_EQ(storage->data.at("Games_Normal.bak"), damaged);
        EXPECT_EQ(storage->data.count("Games_Normal"), 0u);
    }
}

TEST_F(SavedGameStore, WithNothingStoredTheFirstGameIsDealt)
{
    GameController game;
    game.ResumeGame();
    ASSERT_NE(game.GameData(), nullptr);
    // The deal lays out 1 + 2 + ... + 7 = 28 cards on the piles, which leaves 52 - 28 = 24 in the
    // stock. The clock is not yet running at this point.
    EXPECT_EQ(game.GameData()->GetStack(StackType::Buy).Count(), 24);
    EXPECT_FALSE(game.Time().IsRunning());
}

} // namespace
} // namespace solitaire

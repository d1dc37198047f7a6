// The whole program over one data directory, run after run: the game in progress comes back, and a
// damaged record of the game never keeps the next start from a dealt game.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "game/logic/rules/AvailableMoveUtility.h"
#include "game/logic/controller/GameController.h"
#include "tests/game/support/HintPlay.h"
#include "game/logic/save/SaveLoadManager.h"
#include "game/logic/settings/SettingsModel.h"
#include "game/logic/statistics/StatisticsDataSaved.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/testing/FramePump.h"
#include "korvet/core/data/DataCache.h"
#include "tests/e2e/ProgramRunTest.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using solitaire::GameController;

using e2e::ReadAll;

nlohmann::json Store(const fs::path& dataDir)
{
    return nlohmann::json::parse(ReadAll(dataDir / "prefs.json"));
}

// The JSON of a data-cache record in the store; null when the key is absent or unreadable.
nlohmann::json Record(const nlohmann::json& store, const std::string& key)
{
    const auto it = store.find(key);
    if (it == store.end() || !it->is_string()) return nullptr;
    try {
        return nlohmann::json::parse(korvet::DataCache::DecodeBase64(it->get<std::string>()));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A deal that does not depend on the test's random state.
solitaire::CardDistribution FixedDeal()
{
    unsigned seed = 20261227u;
    return solitaire::CardDistribution::Random([&seed](int min, int max) {
        seed = seed * 1103515245u + 12345u;
        return min + static_cast<int>((seed >> 8) % static_cast<unsigned>(max - min));
    });
}


class GamePersistence : public e2e::ProgramRunTest {
protected:
    GamePersistence() : ProgramRunTest("e2e_persistence") {}
    void TearDown() override
    {
        engine::testing::ResetEngine();
        korvet::DataCache::ResetForTests();
        ProgramRunTest::TearDown();
    }

    e2e::ProgramRun Run(const fs::path& dataDir)
    {
        return e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "20"});
    }

    // Writes records into the store of `dataDir` through the game's own code.
    void Seed(const fs::path& dataDir, const std::function<void()>& write)
    {
        fs::create_directories(dataDir);
        engine::testing::ResetEngine();
        korvet::DataCache::ResetForTests();
        solitaire::SaveLoadManager::ResetForTests();
        engine::PreferenceStore::Install(
            std::make_unique<engine::FilePreferenceStore>(dataDir / engine::FilePreferenceStore::DefaultFileName));
        write();
        ASSERT_TRUE(engine::PreferenceStore::Instance().Save());
    }

    // A game in progress: moves from the hint search, one of them undone, and time on the clock.
    static void SeedGameInProgress()
    {
        GameController game;
        game.InitializeGameData(std::nullopt, FixedDeal(), solitaire::GameSettingsModel(false, false));
        for (int i = 0; i < 12 && solitaire::testing::PlayAHint(game); ++i) {
        }
        game.Commands().UndoLastCommand();
        game.Time().Start();
        game.Time().OnTimeChanged(47.25f);
        game.Save();
    }

    void CheckDamagedRecords(const std::vector<std::string>& keys);

};

TEST_F(GamePersistence, TheGameInProgressComesBackRunAfterRun)
{
    const fs::path dataDir = root / "progress";
    Seed(dataDir, [] { SeedGameInProgress(); });
    const nlohmann::json seeded = Record(Store(dataDir), "Games_Normal");
    ASSERT_FALSE(seeded.is_null());
    ASSERT_GT(seeded.at("movesCount").get<int>(), 1);
    ASSERT_FALSE(seeded.at("moves").empty());
    ASSERT_TRUE(seeded.at("usedUndo").get<bool>());

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const e2e::ProgramRun program = Run(dataDir);
        ASSERT_EQ(program.exitCode, 0) << program.output;
        const nlohmann::json store = Store(dataDir);
        // Piles, score, time, move count and undo history as they were left.
        EXPECT_EQ(Record(store, "Games_Normal"), seeded);
        EXPECT_EQ(Record(store, "CurrentGame"), "");
        EXPECT_EQ(store.count("Statistics"), 0u); // nothing ended, nothing counted
    }
}

TEST_F(GamePersistence, TheFirstDealIsFoundAgainByTheNextRun)
{
    const fs::path dataDir = root / "first";
    const e2e::ProgramRun first = Run(dataDir);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const nlohmann::json dealt = Record(Store(dataDir), "Games_Normal");
    ASSERT_FALSE(dealt.is_null()) << ReadAll(dataDir / "log.txt");
    EXPECT_EQ(dealt.at("movesCount"), 0);
    EXPECT_EQ(dealt.at("buy").size(), 24u);
    EXPECT_EQ(Record(Store(dataDir), "terms").at("ConsentGiven"), true);

    const e2e::ProgramRun second = Run(dataDir);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Record(Store(dataDir), "Games_Normal"), dealt);
}

// Each record the game keeps, damaged in turn: the next start logs it, keeps it aside under its key
// plus ".bak" (numbered after an earlier failure) and still reaches a dealt game. The cases of the
// keys named run (one test per group of keys, so that they run side by side).
void GamePersistence::CheckDamagedRecords(const std::vector<std::string>& keys)
{
    const fs::path pristine = root / "pristine";
    // The library's own records (terms, consent) from a first run, then the game's.
    ASSERT_EQ(Run(pristine).exitCode, 0);
    Seed(pristine, [] {
        SeedGameInProgress();
        solitaire::StatisticsDataSaved statistics;
        statistics.Draw1.TotalGames = 3;
        solitaire::SaveLoadManager::Instance().SaveStatistics(statistics);
        solitaire::SettingsModel::Values settings;
        settings.soundOn = false;
        solitaire::SaveLoadManager::Instance().SaveSettings(settings);
    });
    const nlohmann::json seededGame = Record(Store(pristine), "Games_Normal");
    ASSERT_FALSE(seededGame.is_null());

    nlohmann::json unplayable = seededGame;
    unplayable["pile2"].push_back(unplayable["pile1"][0]); // one card in two piles
    nlohmann::json wonMidGame = seededGame;
    wonMidGame["isWon"] = true;
    nlohmann::json hugeScore = seededGame;
    hugeScore["score"] = 1e30;
    nlohmann::json shortHistory = seededGame;
    shortHistory["moves"].erase(0);
    const auto encoded = [](const nlohmann::json& json) { return korvet::DataCache::EncodeBase64(json.dump()); };
    struct Case {
        std::string what;
        std::string key;
        nlohmann::json stored;   // the store's value under the key
        bool gameKept;           // the game in progress survives; otherwise a new one is dealt
        bool earlierBackup = false;   // a ".bak" of an earlier failure is there already
    };
    const std::string notBase64 = "%%% not Base64 %%%";
    const std::string notJson = korvet::DataCache::EncodeBase64("{\"broken\": ");
    const std::vector<Case> cases = {
        {"current game not Base64", "CurrentGame", notBase64, true},
        {"current game not text", "CurrentGame", korvet::DataCache::EncodeBase64("[1, 2]"), true},
        {"current game naming a game not stored", "CurrentGame", korvet::DataCache::EncodeBase64("\"2026-05-01\""), true},
        {"game not Base64", "Games_Normal", notBase64, false},
        {"game not JSON", "Games_Normal", notJson, false},
        {"game with a card in two piles", "Games_Normal", encoded(unplayable), false},
        {"game won in the middle", "Games_Normal", encoded(wonMidGame), false},
        {"game with a score beyond an integer", "Games_Normal", encoded(hugeScore), false},
        {"game whose history does not lead to its deal", "Games_Normal", encoded(shortHistory), false},
        {"game stored as a number", "Games_Normal", 1234, false},
        {"statistics not Base64", "Statistics", notBase64, true},
        {"statistics not JSON", "Statistics", notJson, true},
        {"statistics stored as a number", "Statistics", 5, true},
        {"statistics of another shape", "Statistics", encoded({{"Draw1", {{"TotalGames", 3}}}}), true},
        {"statistics with more won than played", "Statistics", encoded({{"TotalGamesDraw1", 1}, {"WonGamesDraw1", 50}}), true},
        {"statistics counter as a float", "Statistics", encoded({{"TotalGamesDraw1", 1e30}}), true},
        {"statistics failing a second time", "Statistics", notJson, true, true},
        {"settings not Base64", "Settings", notBase64, true},
        {"settings of a wrong type", "Settings", korvet::DataCache::EncodeBase64(R"({"soundOn": "loud"})"), true},
        {"settings of another shape", "Settings", encoded({{"theme", {{"board", 1}}}}), true},
        {"settings theme as a float", "Settings", encoded({{"boardThemeID", 1e30}}), true},
        {"settings stored as a float", "Settings", 2.5, true},
        {"terms not JSON", "terms", notJson, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        if (std::find(keys.begin(), keys.end(), c.key) == keys.end()) continue;
        SCOPED_TRACE(c.what);
        const fs::path dataDir = root / ("damaged" + std::to_string(index++));
        fs::create_directories(dataDir);
        nlohmann::json store = Store(pristine);
        ASSERT_TRUE(store.contains(c.key));
        store[c.key] = c.stored;
        if (c.earlierBackup) store[c.key + ".bak"] = "the first failure";
        std::ofstream(dataDir / "prefs.json") << store.dump();

        const e2e::ProgramRun program = Run(dataDir);
        ASSERT_EQ(program.exitCode, 0) << program.output;
        const std::string log = ReadAll(dataDir / "log.txt");
        EXPECT_NE(log.find("'" + c.key + "'"), std::string::npos) << log;
        const nlohmann::json after = Store(dataDir);
        const std::string backupKey = c.key + (c.earlierBackup ? ".bak.1" : ".bak");
        const std::string storedText = c.stored.is_string() ? c.stored.get<std::string>() : c.stored.dump();
        EXPECT_EQ(after.value(backupKey, ""), storedText);
        if (c.earlierBackup) {
            EXPECT_EQ(after.value(c.key + ".bak", ""), "the first failure");
        }
        const nlohmann::json game = Record(after, "Games_Normal");
        ASSERT_FALSE(game.is_null()) << log;
        solitaire::GameDataSaved record;
        ASSERT_NO_THROW(record = game.get<solitaire::GameDataSaved>());
        EXPECT_EQ(record.Validate(), std::nullopt);
        EXPECT_EQ(game == seededGame, c.gameKept);
        EXPECT_EQ(Record(after, "terms").value("ConsentGiven", false), true);
    }
}

TEST_F(GamePersistence, ADamagedCurrentGameTextIsSetAsideAndTheGameStillStarts) { CheckDamagedRecords({"CurrentGame"}); }

TEST_F(GamePersistence, ADamagedGameIsSetAsideAndANewGameIsDealt) { CheckDamagedRecords({"Games_Normal"}); }

TEST_F(GamePersistence, DamagedStatisticsAreSetAsideAndTheGameStillStarts) { CheckDamagedRecords({"Statistics"}); }

TEST_F(GamePersistence, DamagedSettingsOrTermsAreSetAsideAndTheGameStillStarts) { CheckDamagedRecords({"Settings", "terms"}); }

} // namespace

// The cloud save of the whole program (the device-local back-end): a record comes back run after
// run, and a damaged cache or index is set aside without keeping the game from dealing.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/testing/FramePump.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/cloud/LocalCloud.h"
#include "tests/e2e/CloudRecords.h"
#include "tests/e2e/ProgramRunTest.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Also a top-level key of the store: the local back-end keeps its own copy under the id, beside
// the cache.
constexpr const char* TestId = "data-cloud-test-data";

using e2e::ReadAll;

// Parses with exceptions enabled, so malformed text ends the test with an exception instead of
// passing for an empty store.
nlohmann::json Store(const fs::path& dataDir)
{
    return nlohmann::json::parse(ReadAll(dataDir / "prefs.json"));
}

// The record of the id in the program's cloud-save cache, as its mirror holds it.
std::optional<korvet::DataCloud::DataInfo> Mirrored(const fs::path& dataDir, const std::string& id)
{
    // A store without the cache and a cache without the id both give nullopt, so a failed check on
    // the result does not tell which was missing.
    const nlohmann::json store = Store(dataDir);
    if (!store.contains(korvet::DataCloud::CacheSaveKey)) return std::nullopt;
    const auto cache = korvet::DataCacheLite::DecodeAndDeserialize<korvet::DataCloud::CachedData>(
        store.at(korvet::DataCloud::CacheSaveKey).get<std::string>());
    for (const auto& entry : cache.CloudContent)
        if (entry.Id == id) return entry;
    return std::nullopt;
}

class CloudSave : public e2e::ProgramRunTest {
protected:
    CloudSave() : ProgramRunTest("e2e_cloud") {}
    void TearDown() override
    {
        // SaveRecord runs the engine in the test's own process, so its state is cleared here
        // before the base class's teardown.
        engine::testing::ResetEngine();
        ProgramRunTest::TearDown();
    }
    e2e::ProgramRun Run(const fs::path& dataDir)
    {
        return e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "40"});
    }
    // Saves and syncs a record through the cloud save, on the store of `dataDir`.
    static void SaveRecord(const fs::path& dataDir, const std::string& text) { ASSERT_TRUE(e2e::SaveCloudRecord(dataDir, TestId, text)); }
};

TEST_F(CloudSave, ARecordSurvivesRunsOfTheProgram)
{
    const fs::path dataDir = root / "device";
    // The first run leaves a store behind, so the record is added to one the program wrote itself.
    ASSERT_EQ(Run(dataDir).exitCode, 0);
    SaveRecord(dataDir, "test data 1");
    // The second pass reads what the first run wrote back, which catches a record that survives
    // being loaded but is lost on the next save.
    for (int run = 0; run < 2; ++run) {
        const e2e::ProgramRun result = Run(dataDir);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const auto record = Mirrored(dataDir, TestId);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Data, "test data 1");
        // A start that saved the record again under a higher revision would fail here.
        EXPECT_EQ(record->Revision, 0);
        EXPECT_TRUE(Store(dataDir).contains(TestId)) << "the local back-end's copy stays";
    }
    EXPECT_NE(ReadAll(dataDir / "log.txt").find("[DataCloud] Sync"), std::string::npos);
}

TEST_F(CloudSave, ADamagedCacheOrIndexIsSetAsideAndTheGameStillDeals)
{
    const fs::path pristine = root / "pristine";
    ASSERT_EQ(Run(pristine).exitCode, 0);
    SaveRecord(pristine, "kept");
    for (const std::string key : {"data-cloud-cache", "local-cloud"}) {
        SCOPED_TRACE(key);
        // One directory per key, for example "damaged-local-cloud", so the damage of the first
        // pass does not carry over into the second.
        const fs::path dataDir = root / ("damaged-" + key);
        fs::remove_all(dataDir);
        fs::copy(pristine, dataDir, fs::copy_options::recursive);
        nlohmann::json store = Store(dataDir);
        // Neither the percent sign nor the space belongs to the Base64 alphabet, so the value
        // cannot be decoded.
        store[key] = "%%% not Base64 %%%";
        // Both game records go, so that a "Games_Normal" found after the run was written by that
        // run and not copied from the pristine store.
        store.erase("CurrentGame");
        store.erase("Games_Normal");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program opens it.
        std::ofstream(dataDir / "prefs.json") << store.dump();

        const e2e::ProgramRun result = Run(dataDir);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const nlohmann::json after = Store(dataDir);
        // The damaged text must be kept unchanged under the key with ".bak" added, for example
        // "local-cloud.bak".
        EXPECT_EQ(after.value(key + ".bak", ""), "%%% not Base64 %%%");
        EXPECT_TRUE(after.contains("Games_Normal")) << "a game was dealt";
        const auto record = Mirrored(dataDir, TestId);
        ASSERT_TRUE(record) << "the record is back in the cache";
        EXPECT_EQ(record->Data, "kept");
    }
}

} // namespace

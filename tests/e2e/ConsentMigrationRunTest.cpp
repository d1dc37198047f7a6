// The program started over a store of an earlier version: the older consent record migrates, and
// damaged older or debug records never stop the game from being dealt; a store from a run under
// other rules read under European ones.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "korvet/core/crypto/Base64.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using e2e::ReadAll;

nlohmann::json Record(const nlohmann::json& store, const std::string& key)
{
    if (!store.contains(key) || !store[key].is_string()) return nullptr;
    return nlohmann::json::parse(korvet::Base64::DecodeToString(store[key].get<std::string>()), nullptr, false);
}

class OlderStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        dataDir = fs::path(::testing::TempDir()) / ("e2e_migration_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        ::setenv("KV_COUNTRY", "FR", 1);
    }
    void TearDown() override
    {
        ::unsetenv("KV_COUNTRY");
        fs::remove_all(dataDir);
    }
    nlohmann::json RunOver(const nlohmann::json& store)
    {
        std::ofstream(dataDir / "prefs.json") << store.dump();
        const e2e::ProgramRun run = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "90"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return nlohmann::json::parse(ReadAll(dataDir / "prefs.json"), nullptr, false);
    }
    fs::path dataDir;
};

TEST_F(OlderStore, AnOlderEuropeanConsentSkipsTheAgreement)
{
    const nlohmann::json after =
        RunOver({{"dgpr", korvet::Base64::Encode(R"({"ConsentGiven":true,"ConsentGivenUS":false,"FirstTimeOpeningTheApp":false})")}});
    EXPECT_FALSE(after.contains("dgpr"));
    EXPECT_EQ(Record(after, "terms").value("ConsentGiven", false), true);
    EXPECT_EQ(Record(after, "gdpr").value("ConsentGiven", false), true);
    EXPECT_FALSE(Record(after, "Games_Normal").is_null()) << "the game was dealt without the agreement screen";
}

TEST_F(OlderStore, DamagedOlderAndDebugRecordsStillDeal)
{
    // Accepted terms as a first run would leave them, then the damaged records.
    nlohmann::json store = {{"terms", korvet::Base64::Encode(R"({"ConsentGiven":true})")},
                            {"dgpr", korvet::Base64::Encode("{\"ConsentGiven\": tr")},
                            {"debug_console_data", "%%% not Base64 %%%"}};
    const nlohmann::json after = RunOver(store);
    EXPECT_FALSE(after.contains("dgpr"));
    EXPECT_TRUE(after.contains("dgpr.bak"));
    EXPECT_TRUE(after.contains("debug_console_data.bak"));
    EXPECT_FALSE(Record(after, "Games_Normal").is_null());
    const std::string log = ReadAll(dataDir / "log.txt");
    EXPECT_NE(log.find("'dgpr'"), std::string::npos) << log;
}

// A player who accepted the terms where they are accepted on their own (Japan) and then plays under
// European rules (the country read differently in a later run): the terms stay accepted, no GDPR
// answer is recorded and none is asked, and the footer banner shows, its adverts asked without
// personal data.
TEST_F(OlderStore, AStoreAcceptedOutsideEuropeKeepsItsTermsAndTheFooterUnderEuropeanRules)
{
    ::setenv("KV_COUNTRY", "JP", 1);
    const nlohmann::json first = RunOver(nlohmann::json::object());
    EXPECT_EQ(Record(first, "terms").value("ConsentGiven", false), true);
    EXPECT_EQ(Record(first, "DefaultConsentProvider").value("ConsentGiven", false), true);

    ::setenv("KV_COUNTRY", "DE", 1);
    fs::remove_all(dataDir / "outbox");
    const e2e::ProgramRun run = e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "300"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json after = nlohmann::json::parse(ReadAll(dataDir / "prefs.json"), nullptr, false);
    EXPECT_EQ(Record(after, "terms").value("ConsentGiven", false), true);
    EXPECT_FALSE(after.contains("gdpr")) << "nothing is given or recorded under European rules by itself";
    EXPECT_FALSE(Record(after, "Games_Normal").is_null());
    const std::string log = ReadAll(dataDir / "log.txt");
    EXPECT_NE(log.find("Create consent provider: GdprConsentProvider"), std::string::npos) << log;

    bool footerShown = false, loadedWithoutConsent = false;
    std::istringstream ads(ReadAll(dataDir / "outbox" / "ads.jsonl"));
    for (std::string text; std::getline(ads, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) continue;
        footerShown = footerShown || (line.value("call", "") == "show" && line.value("format", "") == "banner");
        if (line.value("call", "") == "consent" && line.value("setter", "") == "AppLovin.SetHasUserConsent")
            loadedWithoutConsent = line.contains("value") && line["value"] == false;
    }
    EXPECT_TRUE(footerShown) << ReadAll(dataDir / "outbox" / "ads.jsonl");
    EXPECT_TRUE(loadedWithoutConsent);
}

} // namespace

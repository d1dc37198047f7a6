// The whole program with a remote configuration source: what it fetched and activated, and that a
// source that cannot be reached or stored state that cannot be read never keeps a game from being dealt.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "korvet/core/data/DataCache.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The JSON lines of an outbox; empty when there is none.
std::vector<nlohmann::json> Outbox(const fs::path& dataDir, const std::string& service)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(dataDir / "outbox" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> Calls(const std::vector<nlohmann::json>& lines, const std::string& call)
{
    std::vector<nlohmann::json> found;
    for (const auto& line : lines)
        if (line.value("call", "") == call) found.push_back(line);
    return found;
}

bool HasDealtGame(const fs::path& dataDir)
{
    const nlohmann::json store = nlohmann::json::parse(ReadAll(dataDir / "prefs.json"));
    const auto it = store.find("Games_Normal");
    if (it == store.end() || !it->is_string()) return false;
    const nlohmann::json game = nlohmann::json::parse(korvet::DataCache::DecodeBase64(it->get<std::string>()));
    return game.contains("buy");
}

class RemoteConfigRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(::testing::TempDir()) / ("e2e_remote_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // A US locale: the terms are accepted without the agreement screen.
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        ::unsetenv("KV_REMOTE_CONFIG");
    }
    void TearDown() override { fs::remove_all(root); }

    e2e::ProgramRun Run(const fs::path& dataDir, const std::string& source, int frames = 90)
    {
        return e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", std::to_string(frames),
                                                   "--remote-config", source});
    }

    fs::path root;
};

} // namespace

TEST_F(RemoteConfigRun, AFileSourceIsFetchedActivatedAndKeptForTheNextStart)
{
    const fs::path document = root / "remote.json";
    std::ofstream(document) << R"({"game_config": {"DailyChallengeActive": true}, "greeting": "hello"})";
    const fs::path dataDir = root / "data";
    const e2e::ProgramRun run = Run(dataDir, "file://" + document.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto outbox = Outbox(dataDir, "remoteconfig");
    ASSERT_EQ(Calls(outbox, "setDefaults").size(), 1u) << ReadAll(dataDir / "log.txt");
    const auto fetches = Calls(outbox, "fetch");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].at("outcome"), "success");
    EXPECT_EQ(fetches[0].at("mode"), "requested");
    EXPECT_EQ(Calls(outbox, "activate").size(), 1u);
    const nlohmann::json state = nlohmann::json::parse(ReadAll(dataDir / "remoteconfig" / "state.json"));
    EXPECT_EQ(state.at("activated").at("greeting"), "hello");
    EXPECT_TRUE(HasDealtGame(dataDir));

    // Started again at once: the stored copy answers.
    ASSERT_EQ(Run(dataDir, "file://" + document.string(), 60).exitCode, 0);
    const auto again = Calls(Outbox(dataDir, "remoteconfig"), "fetch");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].at("mode"), "cached");
}

TEST_F(RemoteConfigRun, AnUnreachableSourceOrADamagedStateStillDealsAGame)
{
    struct Case {
        const char* name;
        std::string source;
        std::string storedState;   // written before the run when not empty
    };
    const std::vector<Case> cases{
        {"nothing listens", "http://127.0.0.1:1/remote.json", ""},
        {"refused host", "http://example.com/remote.json", ""},
        {"damaged state", "file:///nonexistent/remote.json", "{\"activated\": [1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = root / c.name;
        if (!c.storedState.empty()) {
            fs::create_directories(dataDir / "remoteconfig");
            std::ofstream(dataDir / "remoteconfig" / "state.json") << c.storedState;
        }
        const e2e::ProgramRun run = Run(dataDir, c.source);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string log = ReadAll(dataDir / "log.txt");
        EXPECT_NE(log.find("[warning] remote configuration: the fetch"), std::string::npos) << log;
        EXPECT_TRUE(HasDealtGame(dataDir)) << log;
        const auto fetches = Calls(Outbox(dataDir, "remoteconfig"), "fetch");
        ASSERT_EQ(fetches.size(), 1u);
        EXPECT_EQ(fetches[0].at("outcome"), "failure");
        if (!c.storedState.empty()) {
            EXPECT_TRUE(fs::exists(dataDir / "remoteconfig" / "state.json.damaged"));
        }
    }
}

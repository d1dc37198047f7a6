// The whole program with a remote configuration source: what it fetched and activated, and that a
// source that cannot be reached or stored state that cannot be read never keeps a game from being dealt.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "korvet/core/data/DataCache.h"
#include "tests/e2e/ProgramRunTest.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using e2e::ReadAll;

// The JSON lines of an outbox; empty when there is none.
std::vector<nlohmann::json> Outbox(const fs::path& dataDir, const std::string& service)
{
    std::vector<nlohmann::json> lines;
    // A missing file leaves the stream in a failed state, so the loop never runs and the list
    // stays empty.
    std::ifstream in(dataDir / "outbox" / (service + ".jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Keeps the file's order, so with two runs over one folder the entry at index 1 belongs to the
// later run. Lines without a "call" field are passed over.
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
    // No stored game is an ordinary false. A stored string that doesn't decode to JSON throws
    // instead, so a corrupt game can't pass for a missing one.
    if (it == store.end() || !it->is_string()) return false;
    const nlohmann::json game = nlohmann::json::parse(korvet::DataCache::DecodeBase64(it->get<std::string>()));
    return game.contains("buy");
}

// Each run's source is given by the test itself. The environment variable is cleared because the
// child process would inherit it, and a value from the developer's shell could then affect the
// result.
class RemoteConfigRun : public e2e::ProgramRunTest {
protected:
    RemoteConfigRun() : ProgramRunTest("e2e_remote") {}
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        ::unsetenv("KV_REMOTE_CONFIG");
    }

    e2e::ProgramRun Run(const fs::path& dataDir, const std::string& source, int frames = 90)
    {
        std::vector<std::string> arguments{"--data-dir", dataDir.string(), "--frames", std::to_string(frames)};
        // An empty source leaves the option out altogether, which is how a test runs the program
        // without a remote configuration.
        if (!source.empty()) arguments.insert(arguments.end(), {"--remote-config", source});
        return e2e::RunProgram(KV_SOLITAIRE_PATH, arguments);
    }
};

} // namespace

TEST_F(RemoteConfigRun, AFileSourceIsFetchedActivatedAndKeptForTheNextStart)
{
    const fs::path document = root / "remote.json";
    // The stream is a temporary and closes at once, so the program finds the complete document.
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
    // The outbox shows that the calls were made; this file shows that the fetched value was really
    // activated and stored.
    const nlohmann::json state = nlohmann::json::parse(ReadAll(dataDir / "remoteconfig" / "state.json"));
    EXPECT_EQ(state.at("activated").at("greeting"), "hello");
    EXPECT_TRUE(HasDealtGame(dataDir));

    // Started again at once: the stored copy answers.
    ASSERT_EQ(Run(dataDir, "file://" + document.string(), 60).exitCode, 0);
    // The outbox grows across runs over the same folder, so two fetches in all means one for each
    // start. The first was "requested", the second "cached".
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
    // Each case makes the fetch fail in its own way: a local port with no server, a host that is
    // refused, and a file that doesn't exist. The last also starts from stored state that is cut
    // off in the middle of an array.
    const std::vector<Case> cases{
        {"nothing listens", "http://127.0.0.1:1/remote.json", ""},
        {"refused host", "http://example.com/remote.json", ""},
        {"damaged state", "file:///nonexistent/remote.json", "{\"activated\": [1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps the outboxes apart, which the count of exactly one fetch
        // below relies on.
        const fs::path dataDir = root / c.name;
        if (!c.storedState.empty()) {
            fs::create_directories(dataDir / "remoteconfig");
            std::ofstream(dataDir / "remoteconfig" / "state.json") << c.storedState;
        }
        const e2e::ProgramRun run = Run(dataDir, c.source);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string log = ReadAll(dataDir / "log.txt");
        // Only the start of the warning is compared, because the reason that follows differs from
        // case to case.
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

namespace {

// A configuration with a single rule. Its name is also the event name that Sent searches for, so
// the two must change together.
const char* kFirstLaunchRules =
    R"({"custom_events_config": {"Conditions": [{"Name": "first_launch_rule",
        "Limit": {"Metric": "Launches", "MinValue": 1, "MaxValue": 0},
        "Conditions": [[{"Metric": "LaunchDays", "MinValue": -1, "MaxValue": -1}]]}]}})";

// How often the rule's event reached each outbox.
std::map<std::string, int> Sent(const fs::path& dataDir)
{
    std::map<std::string, int> sent;
    for (const char* service : {"analytics", "social", "attribution"}) {
        for (const auto& line : Outbox(dataDir, service)) {
            // The services write the event's name under different fields, so either one counts,
            // and a line holding both still counts once. A service that got nothing has no entry
            // in the map, so an empty map means that no outbox has the event.
            if (line.value("name", "") == "first_launch_rule" || line.value("eventName", "") == "first_launch_rule")
                ++sent[service];
        }
    }
    return sent;
}

// The inverse of the decoding in HasDealtGame: it builds a stored record in the form the program
// reads.
std::string Base64Json(const nlohmann::json& record) { return korvet::DataCache::EncodeBase64(record.dump()); }

} // namespace

TEST_F(RemoteConfigRun, ARuleThatPassesAtTheFirstLaunchIsSentOnceAndNeverWithoutConsent)
{
    const fs::path document = root / "rules.json";
    std::ofstream(document) << kFirstLaunchRules;
    const std::string source = "file://" + document.string();

    const fs::path dataDir = root / "consenting";
    ASSERT_EQ(Run(dataDir, source, 60).exitCode, 0);
    // Comparing whole maps requires one event in each of the three outboxes; a missing service
    // fails just as a duplicate does.
    const std::map<std::string, int> once{{"analytics", 1}, {"attribution", 1}, {"social", 1}};
    EXPECT_EQ(Sent(dataDir), once) << ReadAll(dataDir / "log.txt");
    // The attribution SDK's developer key (a placeholder in the app configuration) is a credential:
    // no file the program writes holds it, its outbox included.
    for (const auto& entry : fs::recursive_directory_iterator(dataDir)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ReadAll(entry.path()).find("APPSFLYER-DEV-KEY"), std::string::npos) << entry.path();
    }
    // The outboxes still hold the first run's lines, so an event sent again would raise a count to
    // 2.
    ASSERT_EQ(Run(dataDir, source, 60).exitCode, 0);
    EXPECT_EQ(Sent(dataDir), once);

    // Terms accepted, consent withdrawn earlier: the event waits.
    const fs::path withdrawn = root / "withdrawn";
    // The folder is made by hand because an output stream doesn't create missing directories.
    fs::create_directories(withdrawn);
    std::ofstream(withdrawn / "prefs.json")
        << nlohmann::json{{"terms", Base64Json({{"ConsentGiven", true}})}, {"ccpa", Base64Json({{"ConsentGiven", false}})}}.dump();
    // The rules are the same as for the consenting player, so the silence comes from the stored
    // consent. The dealt game below shows that the program did run and wasn't just quiet because
    // it failed.
    ASSERT_EQ(Run(withdrawn, source, 60).exitCode, 0);
    EXPECT_TRUE(Sent(withdrawn).empty()) << ReadAll(withdrawn / "log.txt");
    EXPECT_TRUE(HasDealtGame(withdrawn));
}

TEST_F(RemoteConfigRun, DamagedRecordsOfTheCustomEventsAndTheSocialQueueAreSetAside)
{
    for (const char* key : {"custom_event_lib_data", "facebook_manager_data"}) {
        SCOPED_TRACE(key);
        // Each key gets its own folder, so one damaged record can't hide how the program treats
        // the other.
        const fs::path dataDir = root / key;
        fs::create_directories(dataDir);
        // The Base64 here is valid and the JSON inside it is cut short, so decoding succeeds and
        // the damage only appears when the text is parsed.
        std::ofstream(dataDir / "prefs.json")
            << nlohmann::json{{key, korvet::DataCache::EncodeBase64("{\"broken\": [")}}.dump();
        ASSERT_EQ(Run(dataDir, "", 60).exitCode, 0);
        const nlohmann::json store = nlohmann::json::parse(ReadAll(dataDir / "prefs.json"));
        EXPECT_TRUE(store.contains(std::string(key) + ".bak")) << ReadAll(dataDir / "log.txt");
        EXPECT_TRUE(HasDealtGame(dataDir));
    }
}

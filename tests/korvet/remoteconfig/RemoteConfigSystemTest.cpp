/*
 * Drives the remote-configuration module from its defaults through a fetch to its single
 * notification, with scripted answers, files and a loopback HTTP server as sources. A test sets up
 * the defaults and the source first, because the module takes them up when it starts, then waits
 * for the SDK and runs frames until the notification is delivered. Restart stands for a new
 * program start over the same data directory, which is how stored copies and activated values are
 * carried from one start to the next. The tests at the end check the source rules alone and need
 * no fixture.
 */
#include "korvet/remoteconfig/RemoteConfigSystem.h"

#include "korvet/remoteconfig/RemoteConfigDefaults.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigSource.h"
#include "tests/engine/web/LoopbackHttpServer.h"
#include "tests/korvet/remoteconfig/RemoteConfigFixture.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>

using korvet::ModuleStatus;
using korvet::RemoteConfigSystem;
using Defaults = RemoteConfigSystem::Defaults;

namespace {

// Shares its name with the SDK class, so the tests write sdk::RemoteConfig in full. The two
// members below belong to the fixture and survive Restart; a test that starts the module more than
// once must clear them itself.
class RemoteConfig : public korvet::testing::RemoteConfigTest {
protected:
    // Creates and initializes the module; counts its notifications and what the first handler read.
    RemoteConfigSystem& Start()
    {
        RemoteConfigSystem* module = RemoteConfigSystem::CreateInstance();
        // Subscribing has to come before Initialize: with fetching off the notification is sent
        // inside that call, and a handler added afterwards is never called.
        module->OnConfigReady().Add([this, module] {
            ++notifications;
            // Reading inside the handler shows that the values are already in force when the
            // notification goes out, not only some frames later.
            readInHandler = module->GetValueString("remote_key");
        });
        module->Initialize();
        return *module;
    }

    std::string FileUrl(const std::string& name, const std::string& text)
    {
        const auto path = dataDir.Path() / name;
        std::ofstream(path) << text;
        return "file://" + path.string();
    }

    int notifications = 0;
    // Without a value, either no notification came or the key had none; the counter tells the two
    // apart.
    std::optional<std::string> readInHandler;
};

// A string default keeps its JSON quotes; a fetched string member is its bare text.
const std::string kDefault = "\"default\"";

// An absent text means that the resource file does not exist, while an empty text means an
// existing file with nothing in it. Both must count as no defaults.
struct MergeCase {
    const char* name;
    std::optional<std::string> game, library;
    Defaults expected;
};

} // namespace

TEST_F(RemoteConfig, TheGamesDefaultsWinOverTheLibrarysAndABrokenResourceCountsAsEmpty)
{
    // Expected values are JSON text, not decoded values: the string x keeps its quotes and the
    // object becomes compact text. Merging goes key by key, so with a:1 from the game and a:2, c:3
    // from the library the result is a:1, c:3.
    const std::vector<MergeCase> cases{
        {"game only", R"({"a":1,"b":"x"})", std::nullopt, {{"a", "1"}, {"b", "\"x\""}}},
        {"library only", std::nullopt, R"({"a":2,"c":{"k":[1,2]}})", {{"a", "2"}, {"c", R"({"k":[1,2]})"}}},
        {"both", R"({"a":1})", R"({"a":2,"c":3})", {{"a", "1"}, {"c", "3"}}},
        {"neither", std::nullopt, std::nullopt, {}},
        {"game not an object", "[1,2]", R"({"c":3})", {{"c", "3"}}},
        {"game not JSON", "{oops", R"({"c":3})", {{"c", "3"}}},
        {"library not an object", R"({"a":1})", "\"text\"", {{"a", "1"}}},
        {"empty game resource", "", R"({"c":3})", {{"c", "3"}}},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // WriteDefaults removes the old file before it writes, so an absent resource in this case
        // is not served by the previous case's file.
        WriteDefaults("Defaults", c.game);
        WriteDefaults("KorvetDefaults", c.library);
        EXPECT_EQ(RemoteConfigSystem::AssembleDefaults(std::nullopt), c.expected);
    }
    // A given map takes the place of the game's resource and still wins.
    WriteDefaults("KorvetDefaults", R"({"a":2,"c":3})");
    // The key a comes from the given map although the library has 2 for it, and c is filled in
    // from the library. The given text is taken as it stands, without added quotes.
    EXPECT_EQ(RemoteConfigSystem::AssembleDefaults(Defaults{{"a", "given"}}), (Defaults{{"a", "given"}, {"c", "3"}}));
}

TEST_F(RemoteConfig, ADefaultsRecordReportsWhatItFoundAndIsNeverWritten)
{
    try {
        // The message has to name both the expected kind and the text that was found, so that a
        // broken resource can be recognized from the log or the exception alone.
        korvet::DataCache::Deserialize<korvet::RemoteConfigDefaults>("[1]");
        FAIL() << "an array was read as defaults";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Expected Dictionary in [1]"), std::string::npos) << e.what();
    }
    // The record can only be read: even an empty one refuses to be serialized.
    EXPECT_THROW(korvet::DataCache::Serialize(korvet::RemoteConfigDefaults{}), std::exception);
    // A null argument is reported to the caller instead of being taken as an empty set of
    // defaults.
    EXPECT_THROW(RemoteConfigSystem::SetDefaults(nullptr), std::invalid_argument);
}

TEST_F(RemoteConfig, AStringDefaultKeepsItsQuotesAndAnEmptyValueIsNull)
{
    // The same digit as a string and as a number shows the difference: the string default reads as
    // three characters with its quotes, the number as one.
    WriteDefaults("Defaults", R"({"quoted":"5","number":5,"empty":"","record":{"x":1}})");
    WriteDefaults("KorvetDefaults", "{}");
    // This document is the fetch's answer. Its empty string is bare text with nothing in it,
    // unlike the empty default above, which still has its two quotes.
    sdk::RemoteConfig::SetDocumentForTests(R"({"fetched_empty":""})");
    RemoteConfigSystem& module = Start();
    Settle();
    EXPECT_EQ(module.GetValueString("quoted"), "\"5\"");
    EXPECT_EQ(module.GetValueString("number"), "5");
    EXPECT_EQ(module.GetValueString("empty"), "\"\"");   // a JSON string default: two quotes, not empty
    // An empty fetched value reads the same as an unknown key, both as text and as a parsed value,
    // so a caller cannot tell them apart.
    EXPECT_EQ(module.GetValueString("fetched_empty"), std::nullopt);
    EXPECT_EQ(module.GetValue<nlohmann::json>("fetched_empty"), std::nullopt);
    EXPECT_EQ(module.GetValueString("unknown"), std::nullopt);
    EXPECT_EQ(module.GetValue<nlohmann::json>("record")->at("x"), 1);
}

TEST_F(RemoteConfig, EachFetchOutcomeGivesOneNotificationAndTheHandlerReadsWhatIsInForce)
{
    WriteDefaults("Defaults", R"({"remote_key":"default"})");
    WriteDefaults("KorvetDefaults", "{}");
    // The path selects the outcome, and a path not listed here gets a 404, which is what the
    // missing case relies on.
    testing_support::LoopbackHttpServer server([](const std::string& path) {
        testing_support::LoopbackResponse response;
        if (path == "/ok") response.body = R"({"remote_key":"fetched","other":{"n":1}})";
        else if (path == "/text") response.body = "<html>not json</html>";
        else if (path == "/array") response.body = "[1,2]";
        else response.status = 404;
        return response;
    });
    struct FetchCase {
        const char* name;
        std::string source;   // "" : none; "file": a file written here
        bool succeeds;
        std::optional<std::string> readInHandler;
    };
    // Having no source counts as a success with the defaults in force. A failure of any listed
    // kind, whether from the server, the content or a refused address, also leaves the defaults in
    // force but reports no success.
    const std::vector<FetchCase> cases{
        {"no source", "", true, kDefault},
        {"file", "file", true, "fetched"},
        {"HTTP 200", server.Url("/ok"), true, "fetched"},
        {"HTTP 404", server.Url("/missing"), false, kDefault},
        {"not JSON", server.Url("/text"), false, kDefault},
        {"not an object", server.Url("/array"), false, kDefault},
        {"missing file", "file:///nonexistent/remote.json", false, kDefault},
        {"plain http elsewhere", "http://example.com/remote.json", false, kDefault},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The stored state has to go as well, since Restart keeps it. Otherwise the copy fetched
        // in the file case would still be fresh and would answer the later cases without a
        // request. The module is already gone at this point.
        std::filesystem::remove_all(dataDir.Path() / "remoteconfig");
        notifications = 0;
        readInHandler.reset();
        const std::string source = c.source == "file" ? FileUrl("remote.json", R"({"remote_key":"fetched"})") : c.source;
        // Set after Restart and before Start, so that the reset cannot undo it and the fetch
        // begins with it.
        RemoteConfigSystem::SetConfiguredSource(source);
        RemoteConfigSystem& module = Start();
        Settle(3);
        EXPECT_TRUE(module.InitialFetchDone());
        EXPECT_FALSE(module.IsFetching());
        EXPECT_EQ(module.FetchSuccess(), c.succeeds);
        // A failed fetch is only a warning. The module still counts as ready, because the defaults
        // can serve.
        EXPECT_EQ(module.Status(), c.succeeds ? ModuleStatus::Ready : ModuleStatus::Warning);
        EXPECT_TRUE(module.Ready());
        EXPECT_EQ(notifications, 1);
        EXPECT_EQ(readInHandler, c.readInHandler);
        // Further frames would bring out a second notification if one were still queued.
        RunFrames(3);
        EXPECT_EQ(notifications, 1);
    }
}

TEST_F(RemoteConfig, AHungFetchEndsAsFailedAtTheBoundAndALateAnswerOnlyFillsTheCopy)
{
    WriteDefaults("Defaults", R"({"remote_key":"default"})");
    // The answer is a success that comes after 300 ms, long enough for the test to declare the
    // timeout first.
    sdk::RemoteConfig::SetScript({sdk::Outcome::Succeed, std::chrono::milliseconds(300)});
    sdk::RemoteConfig::SetDocumentForTests(R"({"remote_key":"late"})");
    RemoteConfigSystem& module = Start();
    EXPECT_FALSE(module.InitializationCompleted());
    // Called directly instead of waiting for the real bound. It ends the initial fetch at once,
    // although the SDK is still working.
    module.OnInitializationTimedOut();
    EXPECT_TRUE(module.InitialFetchDone());
    EXPECT_EQ(module.Status(), ModuleStatus::Warning);
    // Waits until the late answer has arrived, so the checks below cover what it does to a module
    // that has already given up: no second notification, no change of status and no new values.
    Settle(3);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(readInHandler, kDefault);
    EXPECT_FALSE(module.FetchSuccess());
    EXPECT_EQ(module.Status(), ModuleStatus::Warning);
    EXPECT_EQ(module.GetValueString("remote_key"), kDefault);   // not activated in this run

    // The next start within the cache expiration takes the late answer's copy without a request.
    Restart();
    // With neither a document nor a source left, the text late can come only from the copy stored
    // in the data directory.
    sdk::RemoteConfig::SetDocumentForTests(std::nullopt);
    RemoteConfigSystem::SetConfiguredSource("");
    notifications = 0;
    Start();
    Settle(3);
    EXPECT_EQ(readInHandler, "late");
    EXPECT_EQ(notifications, 1);
}

TEST_F(RemoteConfig, AFetchThatNeverAnswersDoesNotHoldTheStartUpPastItsBound)
{
    sdk::RemoteConfig::SetScript({sdk::Outcome::Hang, {}});
    RemoteConfigSystem& module = Start();
    // Frames are run without waiting for the SDK: five of them must leave the fetch pending, so
    // only the timeout can end it.
    RunFrames(5);
    EXPECT_FALSE(module.InitialFetchDone());
    EXPECT_TRUE(module.IsFetching());
    module.OnInitializationTimedOut();
    // The second call must find the fetch already ended; if it ended it again, the count below
    // would be 2.
    module.OnInitializationTimedOut();
    RunFrames(3);
    EXPECT_TRUE(module.InitialFetchDone());
    EXPECT_FALSE(module.IsFetching());
    EXPECT_EQ(notifications, 1);
}

TEST_F(RemoteConfig, TheStoredCopyServesWithinEightHoursAndActivatedValuesHoldFromTheNextStart)
{
    WriteDefaults("Defaults", R"({"remote_key":"default"})");
    // The server's handler holds this by reference, so raising it changes the answer of the
    // running server.
    int version = 1;
    testing_support::LoopbackHttpServer server([&version](const std::string&) {
        testing_support::LoopbackResponse response;
        response.body = R"({"remote_key":"v)" + std::to_string(version) + "\"}";
        return response;
    });
    auto now = std::chrono::system_clock::now();
    // The clock also reads its time by reference, so the test moves it by changing now. Restart
    // resets the module's state, hence the clock and the source are set again after it.
    sdk::RemoteConfig::SetClockForTests([&now] { return now; });
    RemoteConfigSystem::SetConfiguredSource(server.Url("/config.json"));
    Start();
    Settle();
    EXPECT_EQ(readInHandler, "v1");
    EXPECT_EQ(server.RequestCount(), 1);

    struct Later {
        double hours;
        bool requested;
        const char* expected;
    };
    // The hours add up, as now is never set back. The first start is 7.9 hours after the fetch and
    // uses the copy; the second is 16.0 hours after it, as no request came between, and asks the
    // server.
    for (const Later& later : {Later{7.9, false, "v1"}, Later{8.1, true, "v2"}}) {
        SCOPED_TRACE(later.hours);
        // From here the server would answer v2, so reading v1 after the first start proves that
        // the stored copy was used.
        version = 2;
        Restart();
        sdk::RemoteConfig::SetClockForTests([&now] { return now; });
        now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(later.hours * 3600));
        RemoteConfigSystem::SetConfiguredSource(server.Url("/config.json"));
        // The server counts over its whole life, so each case compares with the count before its
        // start.
        const int before = server.RequestCount();
        RemoteConfigSystem* module = RemoteConfigSystem::CreateInstance();
        // Read before Initialize: activated values are available as soon as the module exists,
        // without any fetch. This holds in the second case too, since the start before it
        // activated v1 again.
        EXPECT_EQ(module->GetValueString("remote_key"), "v1");   // activated in the earlier run
        readInHandler.reset();
        Start();
        Settle();
        EXPECT_EQ(server.RequestCount() - before, later.requested ? 1 : 0);
        EXPECT_EQ(readInHandler, later.expected);
    }
}

TEST_F(RemoteConfig, ADamagedStateFileIsSetAsideAndTheDefaultsServe)
{
    WriteDefaults("Defaults", R"({"remote_key":"default"})");
    std::filesystem::create_directories(dataDir.Path() / "remoteconfig");
    // The text breaks off in the middle of an object, as after an interrupted write, and cannot be
    // parsed.
    std::ofstream(dataDir.Path() / "remoteconfig" / "state.json") << R"({"activated": {"remote_key": )";
    RemoteConfigSystem& module = Start();
    Settle();
    EXPECT_EQ(module.GetValueString("remote_key"), kDefault);
    // The bad file is kept under another name instead of being deleted, and the start goes on as
    // if nothing had been stored.
    EXPECT_TRUE(std::filesystem::exists(dataDir.Path() / "remoteconfig" / "state.json.damaged"));
    EXPECT_EQ(notifications, 1);
}

TEST_F(RemoteConfig, LateSubscribersAreNeverCalledAndAThrowingHandlerStopsNoOther)
{
    RemoteConfigSystem* module = RemoteConfigSystem::CreateInstance();
    int after = 0;
    // The throwing handler is added first, so the second one is reached only if the exception is
    // caught for each handler separately.
    module->OnConfigReady().Add([] { throw std::runtime_error("handler fails"); });
    module->OnConfigReady().Add([&after] { ++after; });
    module->Initialize();
    module->Initialize();   // a second call changes nothing
    Settle();
    EXPECT_EQ(after, 1);
    int late = 0;
    // Added after the notification has gone out. It is not repeated for newcomers, so such a
    // subscriber has to look at InitialFetchDone itself.
    module->OnConfigReady().Add([&late] { ++late; });
    RunFrames(5);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(after, 1);
}

TEST_F(RemoteConfig, WithFetchingOffEarlierHandlersRunInsideInitialize)
{
    RemoteConfigSystem::SetDoNotFetchForTests(true);
    RemoteConfigSystem* module = RemoteConfigSystem::CreateInstance();
    int early = 0;
    module->OnConfigReady().Add([&early] { ++early; });
    module->Initialize();
    // Checked before any frame has run, which proves that the handler was called within Initialize
    // and not by a later frame.
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(module->InitialFetchDone());
    EXPECT_EQ(module->Status(), ModuleStatus::Ready);
    int late = 0;
    module->OnConfigReady().Add([&late] { ++late; });
    RunFrames(3);
    EXPECT_EQ(late, 0);
    // The early notification does not hide a request that runs in the background.
    EXPECT_EQ(sdk::RemoteConfig::RequestCount(), 0);
}

TEST(RemoteConfigSource, OnlyHttpsFilesAndTheLoopbackHostAreAccepted)
{
    struct Case {
        const char* url;
        bool accepted;
    };
    // The host is compared as a whole and without regard to case. A name that merely begins with
    // the loopback address is refused, and so is the form with an @, where the part before it is
    // user information and the real host is example.com. A space refuses even an https address.
    const std::vector<Case> cases{
        {"", true},
        {"https://config.example.com/remote.json", true},
        {"file:///etc/solitaire/remote.json", true},
        {"http://127.0.0.1:8080/remote.json", true},
        {"http://localhost/remote.json", true},
        {"http://[::1]:9/remote.json", true},
        {"HTTP://LOCALHOST/remote.json", true},
        {"http://example.com/remote.json", false},
        {"http://127.0.0.1.example.com/remote.json", false},
        {"http://127.0.0.1@example.com/remote.json", false},
        {"ftp://127.0.0.1/remote.json", false},
        {"remote.json", false},
        {"https://example.com/a b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Refusal gives a reason or nothing, so an empty result means that the address is
        // accepted.
        EXPECT_EQ(!sdk::RemoteConfigSource::Refusal(c.url).has_value(), c.accepted);
    }
}

// The variable is removed first, so that one set in the surrounding shell cannot change the
// result, and again at the end, so that later tests in this process do not see it.
TEST(RemoteConfigSource, TheCommandLineBeatsTheVariableWhichBeatsTheConfiguration)
{
    ::unsetenv(sdk::RemoteConfigSource::EnvironmentVariable);
    EXPECT_EQ(sdk::RemoteConfigSource::Resolve("file:///configured", std::nullopt), "file:///configured");
    ::setenv(sdk::RemoteConfigSource::EnvironmentVariable, "file:///variable", 1);
    EXPECT_EQ(sdk::RemoteConfigSource::Resolve("file:///configured", std::nullopt), "file:///variable");
    // All three sources are present here, so the option wins over both others.
    EXPECT_EQ(sdk::RemoteConfigSource::Resolve("file:///configured", "file:///option"), "file:///option");
    ::unsetenv(sdk::RemoteConfigSource::EnvironmentVariable);
}

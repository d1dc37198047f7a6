// Whole-program runs: the reminders replaced at every start, and damaged reminder and rating
// records set aside while the game deals.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "korvet/core/data/DataCache.h"
#include "tests/e2e/ProgramRunTest.h"
#include "tests/e2e/RunProgram.h"

namespace fs = std::filesystem;

namespace {

using e2e::ReadAll;

// Runs the real program against a data directory of its own under root, then judges each run by
// what it left on disk: the calls logged in outbox, the store in prefs.json and the platform's
// pending list. Runs share nothing but that directory, so a test that starts the program twice on
// one directory sees the second start build on the first.
class EngagementRun : public e2e::ProgramRunTest {
protected:
    EngagementRun() : ProgramRunTest("e2e_engagement") {}
    // The started program inherits this process's environment, so a KV_NOTIFICATIONS value left in
    // the shell would change what it schedules.
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        ::unsetenv("KV_NOTIFICATIONS");
    }

    static e2e::ProgramRun Run(const fs::path& dataDir, std::vector<std::string> extra = {})
    {
        std::vector<std::string> arguments{"--offscreen", "--data-dir", dataDir.string(), "--frames", "120"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return e2e::RunProgram(KV_SOLITAIRE_PATH, arguments);
    }
    // One JSON object per line, appended run after run, so counts add up over all runs on the
    // directory. A malformed line throws and fails the test.
    static std::vector<nlohmann::json> Outbox(const fs::path& dataDir, const std::string& service)
    {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadAll(dataDir / "outbox" / (service + ".jsonl")));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    static int Count(const std::vector<nlohmann::json>& lines, const std::string& call)
    {
        int count = 0;
        for (const auto& line : lines) count += line.value("call", "") == call ? 1 : 0;
        return count;
    }
    static nlohmann::json Store(const fs::path& dataDir) { return nlohmann::json::parse(ReadAll(dataDir / "prefs.json")); }
    // Records are JSON text wrapped in Base64 inside a string value. An absent key, a non-string
    // value and text that fails to decode or parse all give null.
    static nlohmann::json Record(const nlohmann::json& store, const std::string& key)
    {
        const auto it = store.find(key);
        if (it == store.end() || !it->is_string()) return nullptr;
        try {
            return nlohmann::json::parse(korvet::DataCache::DecodeBase64(it->get<std::string>()));
        } catch (const std::exception&) {
            return nullptr;
        }
    }

};

TEST_F(EngagementRun, EveryStartReplacesTheThirtyNineReminders)
{
    const fs::path dataDir = root / "twice";
    ASSERT_EQ(Run(dataDir).exitCode, 0);
    const e2e::ProgramRun second = Run(dataDir, {"--opened-from-notification", "3"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto lines = Outbox(dataDir, "notifications");
    // Two starts of 39 reminders each make 78 calls in the log, while the pending list below holds
    // just the second start's 39.
    EXPECT_EQ(Count(lines, "SendNotification"), 78);
    EXPECT_EQ(Count(lines, "CancelAllScheduledNotifications"), 2);
    EXPECT_EQ(Count(lines, "CancelNotification"), 1) << "the tapped reminder";
    const nlohmann::json pending = nlohmann::json::parse(ReadAll(dataDir / "platform" / "notifications.json"));
    ASSERT_EQ(pending.at("pending").size(), 39u);
    // Ids carry on from the first start's 39 instead of beginning again, so the oldest reminder
    // still pending is number 40.
    EXPECT_EQ(pending["pending"][0].at("id"), 40);
    for (const auto& line : lines)
        if (line.value("call", "") == "SendNotification") {
            EXPECT_EQ(line.at("fireTimeUtc").get<std::string>().back(), 'Z');
            EXPECT_FALSE(line.at("fireTimeLocal").get<std::string>().empty());
        }
    const nlohmann::json record = Record(Store(dataDir), "local_notofications");
    ASSERT_FALSE(record.is_null());
    EXPECT_EQ(record.at("scheduledNotifications").size(), 39u);
    EXPECT_EQ(record.at("countOfOpenAppByNotification"), 1);
    // This value is plain JSON text, not Base64, so it is parsed directly and not through Record.
    const nlohmann::json ids = nlohmann::json::parse(Store(dataDir).at("SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY").get<std::string>());
    EXPECT_EQ(ids.at("ids").size(), 39u);
}

TEST_F(EngagementRun, DeniedPermissionSchedulesNothing)
{
    const fs::path dataDir = root / "denied";
    ::setenv("KV_NOTIFICATIONS", "denied", 1);
    // The variable is cleared before the exit code is asserted, because a failing ASSERT returns
    // at once and would leave it set for later tests.
    const e2e::ProgramRun run = Run(dataDir);
    ::unsetenv("KV_NOTIFICATIONS");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count(Outbox(dataDir, "notifications"), "SendNotification"), 0);
}

TEST_F(EngagementRun, DamagedReminderAndRatingRecordsAreSetAsideWhileTheGameDeals)
{
    const fs::path pristine = root / "pristine";
    ASSERT_EQ(Run(pristine).exitCode, 0);
    const fs::path dataDir = root / "damaged";
    fs::create_directories(dataDir);
    // Starting from a healthy store leaves the two replaced records as the sole damage.
    nlohmann::json store = Store(pristine);
    const std::string notBase64 = "%%% not Base64 %%%";
    // Valid Base64 and valid JSON, but an array where a record is an object, so it fails at a
    // later stage than notBase64.
    const std::string notARecord = korvet::DataCache::EncodeBase64("[1, 2]");
    store["local_notofications"] = notBase64;
    store["AppRatingModuleData"] = notARecord;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(dataDir / "prefs.json") << store.dump();

    const e2e::ProgramRun run = Run(dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json after = Store(dataDir);
    EXPECT_EQ(after.value("local_notofications.bak", ""), notBase64);
    EXPECT_EQ(after.value("AppRatingModuleData.bak", ""), notARecord);
    const nlohmann::json reminders = Record(after, "local_notofications");
    ASSERT_FALSE(reminders.is_null());
    EXPECT_EQ(reminders.at("scheduledNotifications").size(), 39u);
    EXPECT_FALSE(Record(after, "Games_Normal").is_null()) << "the game was dealt";
    // The outbox of this directory starts empty, as just prefs.json was written here; the pristine
    // run's 39 calls are in its own directory.
    EXPECT_EQ(Count(Outbox(dataDir, "notifications"), "SendNotification"), 39);
}

} // namespace

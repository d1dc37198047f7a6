#include "engine/core/PreferenceStore.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetConsoleEnabled(false);
        dir = fs::path(::testing::TempDir()) / ("engine_prefs_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override
    {
        Log::ResetForTests();
        PreferenceStore::ResetForTests();
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path file;
};

} // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndKeepTheirTypes)
{
    {
        FilePreferenceStore store(file);
        store.SetString("name", "Ann \"the\" player\n");
        store.SetString("empty", "");
        store.SetInt("wins", -12);
        store.SetFloat("volume", 0.1f);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    FilePreferenceStore reread(file);
    EXPECT_EQ(reread.GetString("name"), "Ann \"the\" player\n");
    EXPECT_TRUE(reread.HasKey("empty"));
    EXPECT_EQ(reread.GetInt("wins"), -12);
    EXPECT_FLOAT_EQ(reread.GetFloat("volume"), 0.1f);
    EXPECT_FALSE(reread.HasKey("gone"));
    // Another type than written reads as the default.
    EXPECT_EQ(reread.GetInt("name", 7), 7);
    EXPECT_EQ(reread.GetString("wins", "none"), "none");
    EXPECT_FLOAT_EQ(reread.GetFloat("wins", 2.5f), 2.5f);
    EXPECT_EQ(reread.Keys(), (std::vector<std::string>{"empty", "name", "volume", "wins"}));
    EXPECT_FALSE(reread.BackupPath().has_value());
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8DoesNotStopTheSave)
{
    FilePreferenceStore store(file);
    store.SetString("bad", "ok \xff\xfe end");
    store.SetInt("other", 3);
    ASSERT_TRUE(store.Save());
    FilePreferenceStore reread(file);
    EXPECT_EQ(reread.GetInt("other"), 3);
    EXPECT_EQ(reread.GetString("bad").rfind("ok ", 0), 0u);   // the bad bytes are replaced
}

TEST_F(PreferenceStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty)
{
    for (const char* damaged : {"{\"name\": \"Ann\", ", "[1, 2, 3]", "\x01\x02 binary"}) {
        SCOPED_TRACE(damaged);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(file, damaged);

        FilePreferenceStore store(file);
        EXPECT_TRUE(store.Keys().empty());
        ASSERT_TRUE(store.BackupPath().has_value());
        EXPECT_EQ(ReadAll(*store.BackupPath()), damaged);

        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(FilePreferenceStore(file).GetInt("fresh"), 1);
        EXPECT_EQ(ReadAll(*store.BackupPath()), damaged);   // the save did not touch the backup
    }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirstBackup)
{
    Write(file, "first damage");
    const fs::path firstBackup = *FilePreferenceStore(file).BackupPath();
    Write(file, "second damage");
    const fs::path secondBackup = *FilePreferenceStore(file).BackupPath();
    EXPECT_NE(firstBackup, secondBackup);
    EXPECT_EQ(ReadAll(firstBackup), "first damage");
    EXPECT_EQ(ReadAll(secondBackup), "second damage");
}

TEST_F(PreferenceStoreTest, EntriesOfAForeignTypeAreDroppedAndTheOriginalIsKept)
{
    const std::string original = R"({"name": "Ann", "list": [1, 2], "flag": true, "wins": 5, "huge": 99999999999})";
    Write(file, original);
    FilePreferenceStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"name", "wins"}));
    ASSERT_TRUE(store.BackupPath().has_value());
    EXPECT_EQ(ReadAll(*store.BackupPath()), original);
}

TEST_F(PreferenceStoreTest, AFailedSaveReportsFalseAndLeavesTheOldFile)
{
    Write(dir / "blocker", "a file where a folder should be");
    FilePreferenceStore blocked(dir / "blocker" / "prefs.json");
    blocked.SetInt("x", 1);
    EXPECT_FALSE(blocked.Save());

    FilePreferenceStore store(file);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    fs::create_directory(dir / "prefs.json.tmp");   // the temporary file cannot be created
    store.SetInt("x", 2);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(FilePreferenceStore(file).GetInt("x"), 1);
}

TEST_F(PreferenceStoreTest, TheProgramsStoreIsInMemoryUntilOneIsInstalled)
{
    PreferenceStore::ResetForTests();
    PreferenceStore::Instance().SetString("k", "v");
    EXPECT_TRUE(PreferenceStore::Instance().Save());
    EXPECT_FALSE(fs::exists(file));

    PreferenceStore::Install(std::make_unique<FilePreferenceStore>(file));
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("k"));
    EXPECT_TRUE(PreferenceStore::Instance().Save());   // an empty store still writes its file
    EXPECT_TRUE(fs::exists(file));
}

// A child process saves two large contents in turn, for ever; it is killed at varied moments,
// many times. The file must always hold one of the two complete contents.
TEST_F(PreferenceStoreTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewContentNeverABrokenOne)
{
    const std::string contentA(200000, 'a');
    const std::string contentB(260000, 'b');
    {
        FilePreferenceStore first(file);
        first.SetString("payload", contentA);
        first.SetInt("generation", 0);
        ASSERT_TRUE(first.Save());
    }
    std::mt19937 random(12345);
    constexpr int kRounds = 120;
    for (int round = 0; round < kRounds; ++round) {
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            FilePreferenceStore store(file);
            for (int generation = store.GetInt("generation") + 1;; ++generation) {
                store.SetString("payload", generation % 2 == 0 ? contentA : contentB);
                store.SetInt("generation", generation);
                store.Save();
                const char tick = 't';
                if (::write(progress[1], &tick, 1) != 1) ::_exit(3);
            }
        }
        ::close(progress[1]);
        // Let a varied number of saves complete, then kill somewhere in a later one.
        const int savesFirst = static_cast<int>(random() % 3);
        char tick;
        for (int i = 0; i < savesFirst; ++i) ASSERT_EQ(::read(progress[0], &tick, 1), 1);
        const unsigned spins = random() % 400000;
        volatile unsigned spun = 0;
        while (spun < spins) spun = spun + 1u;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        FilePreferenceStore after(file);
        ASSERT_FALSE(after.BackupPath().has_value()) << "round " << round << ": the store was found damaged";
        const int generation = after.GetInt("generation", -1);
        ASSERT_GE(generation, 0) << "round " << round;
        ASSERT_EQ(after.GetString("payload"), generation % 2 == 0 ? contentA : contentB) << "round " << round;
    }
}

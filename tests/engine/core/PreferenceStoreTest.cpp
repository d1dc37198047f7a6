/*
 * Tests of the preference store: values are saved to a JSON file and read back by a second store
 * on the same path, so checks see the disk and not memory. Damaged files are loaded as far as
 * possible, with the original kept as a backup, while unreadable ones are never replaced. Further
 * tests cover saves that fail, the event raised before a save, and the store shared by the
 * program. The last one kills a saving process many times and checks that the file is always
 * complete.
 */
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

// Binary mode, so that backups can be compared byte for byte with what was written.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete before a
// store opens it.
void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetConsoleEnabled(false);
        // One folder per process, emptied before and after each test, because leftover backups
        // would change the results.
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
        // Deleted before the save, so the key must not reach the file.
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
    // Not even an int is converted when read as a float.
    EXPECT_FLOAT_EQ(reread.GetFloat("wins", 2.5f), 2.5f);
    // Keys come back sorted, not in the order they were set.
    EXPECT_EQ(reread.Keys(), (std::vector<std::string>{"empty", "name", "volume", "wins"}));
    EXPECT_FALSE(reread.BackupPath().has_value());
}

TEST_F(PreferenceStoreTest, TextThatIsNotUtf8DoesNotStopTheSave)
{
    FilePreferenceStore store(file);
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, which JSON text needs.
    store.SetString("bad", "ok \xff\xfe end");
    store.SetInt("other", 3);
    ASSERT_TRUE(store.Save());
    FilePreferenceStore reread(file);
    EXPECT_EQ(reread.GetInt("other"), 3);
    EXPECT_EQ(reread.GetString("bad").rfind("ok ", 0), 0u);   // the bad bytes are replaced
}

TEST_F(PreferenceStoreTest, AFileThatIsNoObjectIsKeptAsideAndTheStoreStartsEmpty)
{
    for (const char* damaged : {"[1, 2, 3]", "\x01\x02 binary", "", "\"text\""}) {
        SCOPED_TRACE(damaged);
        // Each round starts with an empty folder, so a backup of the previous round cannot be
        // mistaken for this one's.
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

// Damage in one place costs only what cannot be read: the rest is kept, the original set aside.
TEST_F(PreferenceStoreTest, ALocallyDamagedFileKeepsWhatCanBeRead)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> keys;
        std::string first;   // the value of "a"
    };
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The single bad byte gives
    // one of them, and the overlong pair C0 AF gives two, one for each byte. 1e300 lies far above
    // the largest float, about 3.4e38, so that entry is dropped while "a" stays. An entry cut off
    // in the middle is dropped whole, not kept shortened.
    const std::vector<Case> cases = {
        {"the last brace missing", R"({"a": "x", "b": 2)", {"a", "b"}, "x"},
        {"bytes after the object", "{\"a\": \"x\", \"b\": 2}\n\x01garbage}", {"a", "b"}, "x"},
        {"a byte that is not UTF-8", "{\"a\": \"x\xff\", \"b\": 2}", {"a", "b"}, "x\xEF\xBF\xBD"},
        {"an overlong UTF-8 form", "{\"a\": \"\xC0\xAF\", \"b\": 2}", {"a", "b"}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"cut inside the second entry", R"({"a": "x", "b": "unfinish)", {"a"}, "x"},
        {"a float beyond a float's range", R"({"a": "x", "b": 1e300})", {"a"}, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        Write(file, c.text);

        FilePreferenceStore store(file);
        EXPECT_EQ(store.Keys(), c.keys);
        EXPECT_EQ(store.GetString("a"), c.first);
        ASSERT_TRUE(store.BackupPath().has_value());
        // The backup holds the damaged text unchanged, so whatever the repair dropped can still be
        // found there.
        EXPECT_EQ(ReadAll(*store.BackupPath()), c.text);
        store.SetInt("fresh", 1);
        ASSERT_TRUE(store.Save());
        FilePreferenceStore reread(file);
        EXPECT_EQ(reread.GetString("a"), c.first);
        EXPECT_FALSE(reread.BackupPath().has_value());   // what was saved reads whole
    }
}

// A file that cannot be read is not damaged: it is never replaced, so nothing in it is lost.
TEST_F(PreferenceStoreTest, AnUnreadableFileIsLeftAloneAndNeverWrittenOver)
{
    fs::create_directory(file);   // reading fails (EISDIR), as with an I/O error
    fs::create_directories(file / "inside");
    FilePreferenceStore store(file);
    EXPECT_TRUE(store.IsUnreadable());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.BackupPath().has_value());
    store.SetInt("x", 1);
    EXPECT_FALSE(store.Save());
    // The folder and its content must survive the refused save, so the path was neither replaced
    // nor renamed.
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged"));

    if (::geteuid() != 0) {   // permissions do not bind root
        const fs::path locked = dir / "locked.json";
        Write(locked, R"({"wins": 5})");
        // With no permissions at all, opening the file for reading fails for a normal user.
        fs::permissions(locked, fs::perms::none);
        FilePreferenceStore lockedStore(locked);
        EXPECT_TRUE(lockedStore.IsUnreadable());
        lockedStore.SetInt("wins", 0);
        EXPECT_FALSE(lockedStore.Save());
        // Makes the file readable again, so the next line can show that the old value 5 was not
        // replaced by 0.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(FilePreferenceStore(locked).GetInt("wins"), 5);
    }
}

TEST_F(PreferenceStoreTest, EveryStoreSaveLetsRecordsKeptInMemoryBeStoredFirst)
{
    FilePreferenceStore store(file);
    // The handler sets a value while the save is already under way, and that value must still
    // reach the file. It captures the local store, so it is removed again before the store is
    // gone.
    const EventToken token = PreferenceStore::SavingEventHandler().Add([&store] { store.SetInt("late", 7); });
    ASSERT_TRUE(store.Save());
    PreferenceStore::SavingEventHandler().Remove(token);
    EXPECT_TRUE(store.LastSaveWrote());
    EXPECT_EQ(FilePreferenceStore(file).GetInt("late"), 7);
    // A save with nothing to write still counts as a success; LastSaveWrote tells the two cases
    // apart.
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.LastSaveWrote());   // nothing changed since
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirstBackup)
{
    Write(file, "first damage");
    // The path is copied out of the optional, because the store it came from is a temporary that
    // ends with this statement.
    const fs::path firstBackup = *FilePreferenceStore(file).BackupPath();
    Write(file, "second damage");
    const fs::path secondBackup = *FilePreferenceStore(file).BackupPath();
    EXPECT_NE(firstBackup, secondBackup);
    EXPECT_EQ(ReadAll(firstBackup), "first damage");
    EXPECT_EQ(ReadAll(secondBackup), "second damage");
}

TEST_F(PreferenceStoreTest, EntriesOfAForeignTypeAreDroppedAndTheOriginalIsKept)
{
    // A list and a boolean are not among the stored types, and 99999999999 is beyond the 32-bit
    // limit of 2147483647. Only "name" and "wins" are left.
    const std::string original = R"({"name": "Ann", "list": [1, 2], "flag": true, "wins": 5, "huge": 99999999999})";
    Write(file, original);
    FilePreferenceStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"name", "wins"}));
    ASSERT_TRUE(store.BackupPath().has_value());
    EXPECT_EQ(ReadAll(*store.BackupPath()), original);
}

TEST_F(PreferenceStoreTest, AFailedSaveReportsFalseAndLeavesTheOldFile)
{
    // A regular file stands where the store needs a folder, so its path can never be created.
    Write(dir / "blocker", "a file where a folder should be");
    FilePreferenceStore blocked(dir / "blocker" / "prefs.json");
    blocked.SetInt("x", 1);
    EXPECT_FALSE(blocked.Save());

    FilePreferenceStore store(file);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    // Saving writes to this name first; a folder in its place makes the save fail before the real
    // file is touched.
    fs::create_directory(dir / "prefs.json.tmp");   // the temporary file cannot be created
    store.SetInt("x", 2);
    EXPECT_FALSE(store.Save());
    // Read from disk by a new store: still 1, although the value in memory is 2.
    EXPECT_EQ(FilePreferenceStore(file).GetInt("x"), 1);
}

TEST_F(PreferenceStoreTest, TheProgramsStoreIsInMemoryUntilOneIsInstalled)
{
    PreferenceStore::ResetForTests();
    PreferenceStore::Instance().SetString("k", "v");
    EXPECT_TRUE(PreferenceStore::Instance().Save());
    EXPECT_FALSE(fs::exists(file));

    PreferenceStore::Install(std::make_unique<FilePreferenceStore>(file));
    // Installing a store does not carry over the values of the one before it.
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("k"));
    EXPECT_TRUE(PreferenceStore::Instance().Save());   // an empty store still writes its file
    EXPECT_TRUE(fs::exists(file));
}

// A child process saves two large contents in turn, for ever; it is killed at varied moments,
// many times. The file must always hold one of the two complete contents.
TEST_F(PreferenceStoreTest, AProcessKilledWhileSavingLeavesTheOldOrTheNewContentNeverABrokenOne)
{
    // The contents differ in letter and length, so a mixture or a cut-off file matches neither.
    // Their size makes a save last long enough to be hit by the kill.
    const std::string contentA(200000, 'a');
    const std::string contentB(260000, 'b');
    {
        FilePreferenceStore first(file);
        first.SetString("payload", contentA);
        // Generation and payload belong together: even numbers go with contentA and odd ones with
        // contentB. Generation 0 therefore starts with contentA.
        first.SetInt("generation", 0);
        ASSERT_TRUE(first.Save());
    }
    // A fixed seed repeats the same delays on each run, though the exact moment of the kill still
    // depends on the machine.
    std::mt19937 random(12345);
    constexpr int kRounds = 120;
    for (int round = 0; round < kRounds; ++round) {
        int progress[2];
        // The child sends one byte through the pipe after each save, which lets the parent count
        // completed saves.
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            FilePreferenceStore store(file);
            // Goes on from the last generation on disk, so each round builds on whatever the
            // killed child before it left in the folder.
            for (int generation = store.GetInt("generation") + 1;; ++generation) {
                store.SetString("payload", generation % 2 == 0 ? contentA : contentB);
                store.SetInt("generation", generation);
                store.Save();
                const char tick = 't';
                // Leaves without the test's teardown, which would delete the folder the parent is
                // still using. The exit code also makes the WIFSIGNALED check fail, so a broken
                // pipe is noticed.
                if (::write(progress[1], &tick, 1) != 1) ::_exit(3);
            }
        }
        ::close(progress[1]);
        // Let a varied number of saves complete, then kill somewhere in a later one.
        const int savesFirst = static_cast<int>(random() % 3);
        char tick;
        // Each read blocks until a save has finished. With 0 the kill may come before the first
        // save, with 2 during the third.
        for (int i = 0; i < savesFirst; ++i) ASSERT_EQ(::read(progress[0], &tick, 1), 1);
        const unsigned spins = random() % 400000;
        // Volatile keeps the compiler from removing the empty counting loop that serves as a
        // short, varied delay.
        volatile unsigned spun = 0;
        while (spun < spins) spun = spun + 1u;
        ::kill(child, SIGKILL);
        // Waiting for the child ensures that it is gone, and writes no more, before the file is
        // examined.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);
        // The child loops for ever, so anything but death by the signal means that it failed on
        // its own.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        FilePreferenceStore after(file);
        ASSERT_FALSE(after.BackupPath().has_value()) << "round " << round << ": the store was found damaged";
        // The default -1 is never written, so a missing generation is told apart from the first
        // one, 0.
        const int generation = after.GetInt("generation", -1);
        ASSERT_GE(generation, 0) << "round " << round;
        // Checks that both values come from the same save: generation 3, for example, must come
        // with contentB.
        ASSERT_EQ(after.GetString("payload"), generation % 2 == 0 ? contentA : contentB) << "round " << round;
    }
}

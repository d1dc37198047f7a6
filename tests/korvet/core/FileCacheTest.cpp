/*
 * Tests the on-disk file cache: storing and reading bodies, the JSON index that lists them, name
 * checks, size cap and expiry. The fixture points the cache at a temporary root and gives it a
 * clock the test can move. Tests that need an earlier state write files and an index first and
 * then call Start, because loading, expiry and the removal of unlisted files happen there. Results
 * are checked both through the cache's methods and directly on disk, so the index and the folder
 * are seen to agree.
 */
#include "korvet/core/web/FileCache.h"

#include "korvet/core/time/TimeProvider.h"
#include "tests/korvet/support/LibraryTest.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using korvet::DateBinary;
using korvet::DateTime;
using korvet::FileCache;
using korvet::TimeSpan;

namespace {

// A cache in a temporary root with a hand-set clock.
class FileCacheTest : public korvet::testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        FileCache::SetRootForTests(root.Path() / "cache");
        // The lambda reads the member at every call, so a test moves time simply by assigning to
        // now.
        DateTime::SetClockForTests([this] { return now; });
    }

    // Creates and initializes the cache. The provider has no online service, so the time comes
    // from the hand-set device clock. Anything the start should find on disk must be written
    // before this call.
    FileCache& Start()
    {
        FileCache* cache = FileCache::CreateInstance();
        cache->Initialize(std::make_unique<korvet::TimeProvider>(nullptr));
        return *cache;
    }

    fs::path Folder() const { return FileCache::CacheFolder(); }
    fs::path Index() const { return Folder() / FileCache::IndexFileName; }
    // Returns the raw bytes of a file, unchanged by any newline translation. A file that cannot be
    // opened reads as empty.
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Replaces the whole content, creating the folders on the way. The stream is a temporary, so
    // the file is closed before the function returns.
    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Builds an index with a single entry, the date in its stored integer form. The name is pasted
    // in without JSON escaping, so it must not contain quotes or backslashes.
    std::string IndexWith(const std::string& file, DateTime written) const
    {
        return R"({"Items":[{"File":")" + file + R"(","LastModifiedDate":)" + std::to_string(DateBinary::ToLong(written)) + "}]}";
    }

    korvet::testing::TempDir root;
    DateTime now = DateTime::Utc(2024, 5, 1, 12, 0, 0);
    const std::vector<std::uint8_t> bytes{1, 2, 3};
};

} // namespace

TEST_F(FileCacheTest, PutGetAndAnIndexWrittenWithoutATemporaryLeftBehind)
{
    FileCache& cache = Start();
    ASSERT_TRUE(cache.Put("pictures/a.png", bytes));
    ASSERT_TRUE(cache.Put("b.json", {9}));
    ASSERT_TRUE(cache.Put("pictures/a.png", {7, 7}));   // renewed in place
    EXPECT_EQ(cache.Get("pictures/a.png"), (std::vector<std::uint8_t>{7, 7}));
    ASSERT_EQ(cache.Items().size(), 2u);
    // Putting the same name again replaced the body but kept the one entry and its place, so two
    // items remain after three puts.
    EXPECT_EQ(cache.Items()[0].File, "pictures/a.png");
    EXPECT_TRUE(cache.Exist("b.json"));
    EXPECT_FALSE(cache.IsExpired("b.json"));
    // A name without an entry counts as expired, so a caller that asks only this question will
    // fetch it.
    EXPECT_TRUE(cache.IsExpired("never-put"));
    EXPECT_FALSE(fs::exists(Folder() / "index.json.tmp"));
    EXPECT_NE(Read(Index()).find("\"LastModifiedDate\""), std::string::npos);

    cache.Delete("b.json");
    EXPECT_FALSE(fs::exists(Folder() / "b.json"));
    EXPECT_FALSE(cache.Exist("b.json"));
}

TEST_F(FileCacheTest, NamesThatLeaveTheCacheAreRefused)
{
    FileCache& cache = Start();
    const fs::path outside = root.Path() / "outside.txt";
    Write(outside, "keep me");
    // The names climb out directly, climb out after a subfolder, or are absolute. The name
    // inner/../x.bin would end up inside the cache and is refused all the same, so the parent step
    // itself is what is forbidden.
    const std::vector<std::string> names{"../outside.txt", "a/../../outside.txt", "inner/../x.bin", outside.string(), "",
                                         "/etc/passwd"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.Put(name, bytes));
        EXPECT_EQ(cache.GetFilePath(name), "");
    }
    EXPECT_EQ(Read(outside), "keep me");
    EXPECT_TRUE(cache.Items().empty());
    // Subfolders as such are allowed; only the way out is not.
    EXPECT_TRUE(cache.Put("inner/fine.bin", bytes));
}

// A symbolic link inside the folder leads outside: names through it are refused, and the start's
// clean-up removes the link itself, never what it points to.
TEST_F(FileCacheTest, NamesThroughASymbolicLinkOutOfTheCacheAreRefused)
{
    const fs::path outside = root.Path() / "elsewhere";
    Write(outside / "secret.txt", "keep me");
    FileCache& cache = Start();
    fs::create_directories(Folder());
    fs::create_directory_symlink(outside, Folder() / "escape");
    fs::create_symlink(outside / "secret.txt", Folder() / "secret-link.txt");
    // Covers an existing file behind a linked folder, a file that does not exist there yet, and a
    // name that is itself a link. The second shows that the refusal does not depend on the target
    // being present.
    for (const std::string name : {"escape/secret.txt", "escape/new.bin", "secret-link.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(cache.Put(name, bytes));
        EXPECT_EQ(cache.GetFilePath(name), "");
    }
    EXPECT_EQ(Read(outside / "secret.txt"), "keep me");
    EXPECT_FALSE(fs::exists(outside / "new.bin"));

    // The links were made after the first start, so a second one is needed for the clean-up to
    // meet them. The root is set again so that it opens the same folder.
    korvet::testing::ResetLibraryState();
    FileCache::SetRootForTests(root.Path() / "cache");
    Start();
    // Looks at the link itself; fs::exists would follow it and answer for the target.
    EXPECT_FALSE(fs::is_symlink(Folder() / "escape"));   // not in the index: removed at start
    EXPECT_FALSE(fs::is_symlink(Folder() / "secret-link.txt"));
    EXPECT_EQ(Read(outside / "secret.txt"), "keep me");
}

// Files the index does not list (an index rebuilt empty, entries dropped) are deleted at start;
// listed ones stay.
TEST_F(FileCacheTest, FilesTheIndexDoesNotListAreDeletedAtStart)
{
    Write(Folder() / "listed.png", "a");
    Write(Folder() / "orphan.png", "b");
    Write(Folder() / "deep" / "orphan.bin", "c");
    // The entry is dated now, so expiry leaves it alone and only the missing entries decide what
    // is deleted.
    Write(Index(), IndexWith("listed.png", now));
    FileCache& cache = Start();
    EXPECT_TRUE(cache.Exist("listed.png"));
    EXPECT_FALSE(fs::exists(Folder() / "orphan.png"));
    EXPECT_FALSE(fs::exists(Folder() / "deep" / "orphan.bin"));
    EXPECT_TRUE(fs::exists(Index()));
}

TEST_F(FileCacheTest, ABodyLargerThanTheCapIsNeitherStoredNorRead)
{
    FileCache& cache = Start();
    // One byte over the cap, the smallest size that must be refused.
    const std::vector<std::uint8_t> huge(FileCache::MaxFileBytes + 1, 0x5a);
    EXPECT_FALSE(cache.Put("huge.bin", huge));
    EXPECT_FALSE(fs::exists(Folder() / "huge.bin"));
    ASSERT_TRUE(cache.Put("grown.bin", bytes));
    // Put accepted three bytes, so the size has to be checked again when reading: Get gives no
    // value for the enlarged file.
    fs::resize_file(Folder() / "grown.bin", FileCache::MaxFileBytes + 1);   // grown on disk since
    EXPECT_EQ(cache.Get("grown.bin"), std::nullopt);
}

TEST_F(FileCacheTest, ADamagedIndexNeverDeletesFilesOutsideTheCache)
{
    const fs::path outside = root.Path() / "precious.txt";
    Write(outside, "user data");
    // Thirty days is well past the seven-day limit, so expiry would delete both targets if the
    // entries, one relative and one absolute, were followed.
    const DateTime old = now - TimeSpan::FromSeconds(30 * 86400.0);
    Write(Index(), R"({"Items":[{"File":"../precious.txt","LastModifiedDate":)" + std::to_string(DateBinary::ToLong(old)) +
                       R"(},{"File":")" + outside.string() + R"(","LastModifiedDate":)" + std::to_string(DateBinary::ToLong(old)) +
                       "}]}");
    FileCache& cache = Start();   // expiry runs over the loaded index
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(Read(outside), "user data");
    EXPECT_TRUE(cache.Items().empty());
}

TEST_F(FileCacheTest, AnUnreadableIndexIsRebuiltEmptyOnEveryKindOfDamage)
{
    // Among these are text that is not JSON, valid JSON that is not an object, and an object whose
    // Items is not an array.
    const std::vector<std::string> damages{"{not json", "[1,2]", R"({"Items":5})", ""};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage);
        // Each kind of damage needs a start of its own, so state is reset and the root and clock
        // are installed again before the damaged index is written.
        korvet::testing::ResetLibraryState();
        FileCache::SetRootForTests(root.Path() / "cache");
        DateTime::SetClockForTests([this] { return now; });
        Write(Index(), damage);
        korvet::testing::LogLines log;
        FileCache& cache = Start();
        EXPECT_TRUE(cache.Items().empty());
        // The empty index is already on disk after the start, before anything is put.
        EXPECT_EQ(Read(Index()), R"({"Items":[]})");
        EXPECT_TRUE(cache.Put("x.bin", bytes));
    }
}

TEST_F(FileCacheTest, ExpiryAtSevenDaysExactlyAndNoRewriteWhenNothingExpired)
{
    Write(Folder() / "old.bin", "o");
    Write(Folder() / "fresh.bin", "f");
    // The first entry is exactly as old as the limit and already counts as expired; the second is
    // half a second younger and stays.
    Write(Index(), R"({"Items":[{"File":"old.bin","LastModifiedDate":)" +
                       std::to_string(DateBinary::ToLong(now - TimeSpan::FromSeconds(FileCache::ExpireInSeconds))) +
                       R"(},{"File":"fresh.bin","LastModifiedDate":)" +
                       std::to_string(DateBinary::ToLong(now - TimeSpan::FromSeconds(FileCache::ExpireInSeconds - 0.5))) + "}]}");
    FileCache& cache = Start();
    EXPECT_FALSE(fs::exists(Folder() / "old.bin"));
    ASSERT_EQ(cache.Items().size(), 1u);
    EXPECT_EQ(cache.Items()[0].File, "fresh.bin");
    EXPECT_NEAR(cache.GetExpiresIn(cache.Items()[0]).TotalSeconds(), 0.5, 1e-6);
    cache.SetStatusFromOutside(korvet::ModuleStatus::Ready);
    // The remaining half second is shown as 1, not as 0.
    EXPECT_NE(cache.GetStatus().find("Expires in <b><color=#FFFFFFFF>1</color></b> seconds"), std::string::npos);

    const std::string before = Read(Index());
    // With the index gone, any write by the next call would show up as the file coming back.
    fs::remove(Index());
    cache.DeleteExpiredItems();   // nothing expired: the index is not written
    EXPECT_FALSE(fs::exists(Index()));
    Write(Index(), before);

    // Eight days on top of an age just under seven is far past the limit, and the same cache
    // object must see it without a new start.
    now = now + TimeSpan::FromSeconds(8 * 86400.0);   // the device clock jumps a week ahead
    cache.DeleteExpiredItems();
    EXPECT_TRUE(cache.Items().empty());
    EXPECT_FALSE(fs::exists(Folder() / "fresh.bin"));
}

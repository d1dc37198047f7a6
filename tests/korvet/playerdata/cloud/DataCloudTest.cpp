/*
 * Checks how the cloud save moves records between the queue of unsent revisions, the mirror of
 * what the cloud is known to hold, and the back-end. A save enters the queue with a rising
 * revision, a pass pulls the listed records and uploads what is still newer, and a successful
 * answer moves the record from the queue to the mirror. Tests drive this through Sync, through
 * events raised on the fake, or through frames that let the routines run. Whatever start-up should
 * find in the store or back-end has to be set up before MakeDevice, which initializes the cloud
 * save.
 */
#include "korvet/playerdata/cloud/DataCloud.h"

#include "korvet/playerdata/cloud/LocalCloud.h"
#include "tests/korvet/playerdata/cloud/FakeCloud.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using Info = DataCloud::DataInfo;
using testing::FakeCloud;


// Devices are built in the test bodies and not in a SetUp, so a test can first seed the store or
// script the fake's start-up.
class DataCloudTest : public testing::LibraryTest {
protected:
    using LibraryTest::RunFrames;
    // The using declaration keeps the base overload visible, which this one would otherwise hide.
    // Passing the seconds lets a single frame stand for 119 seconds of waiting.
    void RunFrames(int frames, double seconds) { pump->Run(frames, seconds); }

    // A cloud save on its own object and store, over the given back-end (the local one when null).
    DataCloud& MakeDevice(engine::MemoryPreferenceStore& prefs, std::unique_ptr<ICloudProvider> backEnd = nullptr)
    {
        engine::GameObject& object = engine::GameObject::Create("Korvet - DataCloud");
        DataCloud& cloud = object.AddComponent<DataCloud>();
        // The device is set before Initialize, so start-up already works on the test's store.
        cloud.UseDevice(CloudDevice{&prefs});
        if (backEnd) cloud.Initialize(std::move(backEnd));
        else cloud.Initialize(std::make_unique<LocalCloud>(&prefs));
        return cloud;
    }
    // Over a fake back-end; returns the fake, still owned by the cloud save.
    FakeCloud& MakeFaked(DataCloud*& out, bool available = true)
    {
        auto fake = std::make_unique<FakeCloud>();
        fake->available = available;
        // Taken before the pointer is moved away. The move changes the owner and not the object,
        // so the reference stays valid for as long as the cloud save keeps its back-end.
        FakeCloud& ref = *fake;
        out = &MakeDevice(store, std::move(fake));
        return ref;
    }
    // Holds the cloud save's cache and, with LocalCloud, the records as well. It is new for each
    // test, but devices made with MakeFaked within one test share it.
    engine::MemoryPreferenceStore store;
};

// ---- Revisions -----------------------------------------------------------------------------------------

TEST_F(DataCloudTest, SavesQueueRisingRevisionsAndSkipUnchangedText)
{
    DataCloud* cloud = nullptr;
    // With the back-end unavailable nothing drains the queue, so both revisions can be inspected.
    MakeFaked(cloud, false);
    cloud->SaveString("a", "x");
    const int saves = store.SaveCount();
    cloud->SaveString("a", "x");
    EXPECT_EQ(store.SaveCount(), saves) << "an unchanged save writes nothing";
    cloud->SaveString("a", "y");
    // The first save of an unknown id gets revision 0 and the changed text gets 1. The repeated
    // "x" took no number, or "y" would be 2.
    EXPECT_EQ(cloud->Cache().SendToCloudQueue, (std::vector<Info>{{"a", "x", 0}, {"a", "y", 1}}));
    EXPECT_EQ(cloud->LoadString("a"), "y");
    EXPECT_EQ(cloud->LoadString("b"), std::nullopt);
}

TEST_F(DataCloudTest, ALocalPassUploadsOnlyTheNewestRevisionAndRaisesNothing)
{
    DataCloud& cloud = MakeDevice(store);
    int raised = 0;
    cloud.DataUpdated().Add([&](std::vector<std::string>) { ++raised; });
    cloud.SaveString("a", "x");
    cloud.SaveString("a", "y");
    cloud.Sync();
    // Revision 0 was superseded by 1 while both were queued, so the pass sends "y" alone and still
    // clears both entries.
    EXPECT_EQ(cloud.Cache().CloudContent, (std::vector<Info>{{"a", "y", 1}}));
    EXPECT_TRUE(cloud.Cache().SendToCloudQueue.empty());
    // The event reports changes that come from the cloud. A device's own upload does not count as
    // one.
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(cloud.GetAllIds(), (std::vector<std::string>{"a"}));
}

TEST_F(DataCloudTest, PulledRevisionsDecideAgainstTheMirrorAndTheCloudWinsTies)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    std::vector<std::vector<std::string>> raised;
    cloud->DataUpdated().Add([&](std::vector<std::string> ids) { raised.push_back(ids); });

    // Put only scripts the answer and raises no event, so the record is first seen when Sync lists
    // it.
    fake.Put("a", "x", 0);
    cloud->Sync();
    ASSERT_EQ(raised.size(), 1u) << "a new remote record is taken";

    fake.dataUpdated.Invoke({"a"});   // same revision: nothing
    EXPECT_EQ(raised.size(), 1u);

    // Revision 1 is above the mirror's 0, so the event alone, without a Sync, is enough for the
    // record to be pulled and taken.
    fake.Put("a", "z", 1);
    fake.dataUpdated.Invoke({"a"});
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[1], (std::vector<std::string>{"a"}));
    EXPECT_EQ(cloud->LoadString("a"), "z");

    // A local save from revision 1 meets a remote revision 2: the queued 2 is dropped unsent.
    cloud->SaveString("a", "mine");
    fake.Put("a", "theirs", 2);
    // Cleared so that the check below counts this pass alone.
    fake.uploads.clear();
    // The pull has to come before the upload. The mirror takes remote revision 2, the queued 2 is
    // then no longer newer, and the tie goes to the cloud.
    cloud->Sync();
    EXPECT_TRUE(fake.uploads.empty());
    EXPECT_TRUE(cloud->Cache().SendToCloudQueue.empty());
    EXPECT_EQ(cloud->LoadString("a"), "theirs");
}

TEST_F(DataCloudTest, AMissingRecordAmongThreeLeavesTheOtherTwoMerged)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    fake.Put("a", "1", 0);
    fake.Put("b", "2", 0);
    fake.Put("c", "3", 0);
    // The id stays in the listing while its text is gone, as when a record disappears between
    // being listed and being read. It must not stop "c", which is listed after it.
    fake.texts["b"] = std::nullopt;
    cloud->Sync();
    EXPECT_EQ(cloud->LoadString("a"), "1");
    EXPECT_EQ(cloud->LoadString("b"), std::nullopt);
    EXPECT_EQ(cloud->LoadString("c"), "3");
}

TEST_F(DataCloudTest, RecordsNamingAnotherIdOrAnImpossibleRevisionAreSkipped)
{
    struct Case { const char* what; std::string namedId; int revision; };
    const Case cases[] = {
        {"another id", "b", 1},
        {"the highest 32-bit revision", "", 2147483647},
        {"a negative revision", "", -1},
    };
    // The good record has revision 0 in each case. A skipped record must change neither the text
    // nor the number the next save is given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the fixture's store, so the cache of the previous case has to go before
        // a new device starts on it.
        store.DeleteAll();
        DataCloud* cloud = nullptr;
        FakeCloud& fake = MakeFaked(cloud);
        fake.Put("a", "old", 0);
        cloud->Sync();
        fake.Put("a", "bad", c.revision, c.namedId);
        testing::LogLines log;
        int raised = 0;
        cloud->DataUpdated().Add([&](std::vector<std::string>) { ++raised; });
        fake.dataUpdated.Invoke({"a"});
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(cloud->LoadString("a"), "old");
        EXPECT_TRUE(log.Contains("Skipped the record"));
        cloud->SaveString("a", "next");   // the revision count goes on from the good one
        // The good record had revision 0, so the next save is 1. Had the bad record been taken,
        // the count would have gone on from it: to 2 after revision 1, or back to 0 after -1.
        EXPECT_EQ(cloud->Cache().SendToCloudQueue.back().Revision, 1);
    }
}

TEST_F(DataCloudTest, ASaveAtTheHighestAcceptedRevisionIsDroppedInsteadOfOverflowing)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    // MaxRevision itself is still accepted from the cloud. It is the next number, the one a local
    // save would need, that is refused.
    fake.Put("a", "top", DataCloud::MaxRevision);
    cloud->Sync();
    ASSERT_EQ(cloud->LoadString("a"), "top");
    testing::LogLines log;
    cloud->SaveString("a", "beyond");
    // A dropped save leaves no trace in the queue, so LoadString goes on answering with the
    // cloud's text. The caller learns of it through the log.
    EXPECT_TRUE(cloud->Cache().SendToCloudQueue.empty());
    EXPECT_EQ(cloud->LoadString("a"), "top");
    EXPECT_TRUE(log.Contains("highest revision"));
}

TEST_F(DataCloudTest, PruningKeepsTheNewestQueuedRevisionOfEachId)
{
    DataCloud* cloud = nullptr;
    // Unavailable, so no pass uploads anything and pruning alone can shorten the queue.
    MakeFaked(cloud, false);
    cloud->SaveString("a", "0");
    cloud->SaveString("a", "1");
    cloud->SaveString("b", "0");
    RunFrames(1, 119.0);
    EXPECT_EQ(cloud->Cache().SendToCloudQueue.size(), 3u);
    // Brings the waiting time to 120.5 seconds, just past the 120 second interval. At 119 seconds
    // all three entries were still there.
    RunFrames(1, 1.5);
    // Revision 0 of "a" goes because 1 replaces it. The "b" entry also has revision 0 but stays,
    // since it is the newest of its id.
    EXPECT_EQ(cloud->Cache().SendToCloudQueue, (std::vector<Info>{{"a", "1", 1}, {"b", "0", 0}}));
}

TEST_F(DataCloudTest, AnUnavailableBackEndLeavesTheQueueAlone)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud, false);
    cloud->SaveString("a", "x");
    cloud->Sync();
    // Availability is checked before the listing, so the pass ends without asking the back-end for
    // anything.
    EXPECT_EQ(fake.listings, 0);
    EXPECT_TRUE(fake.uploads.empty());
    EXPECT_EQ(cloud->Cache().SendToCloudQueue.size(), 1u);
}

// ---- Upload outcomes -------------------------------------------------------------------------------------

TEST_F(DataCloudTest, AFailedUploadStaysQueuedAndIsSentOnTheNextPass)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    fake.writes = FakeCloud::Writes::Fail;
    cloud->SaveString("a", "x");
    cloud->Sync();
    // The fake records the attempt even though the write fails.
    EXPECT_EQ(fake.uploads.size(), 1u);
    EXPECT_TRUE(cloud->Cache().CloudContent.empty()) << "the mirror does not advance on a failure";
    EXPECT_EQ(cloud->Cache().SendToCloudQueue.size(), 1u);

    fake.writes = FakeCloud::Writes::Succeed;
    cloud->Sync();
    EXPECT_EQ(fake.uploads.size(), 2u);
    // The retry sends the record under its old revision 0, since a failure uses up no number.
    EXPECT_EQ(cloud->Cache().CloudContent, (std::vector<Info>{{"a", "x", 0}}));
    EXPECT_TRUE(cloud->Cache().SendToCloudQueue.empty());
}

TEST_F(DataCloudTest, AnUploadInFlightIsNotSentTwice)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    fake.writes = FakeCloud::Writes::Hold;
    cloud->SaveString("a", "x");
    cloud->Sync();
    // The entry is still queued because its answer is outstanding. Without the in-flight check
    // this second pass would send it again.
    cloud->Sync();
    EXPECT_EQ(fake.uploads.size(), 1u);
    EXPECT_TRUE(cloud->IsUploading("a"));
    cloud->SaveString("a", "y");   // saved while the first upload is out
    // The answer is for revision 0 and settles that entry alone. Clearing the whole queue for the
    // id here would lose "y".
    fake.AnswerHeld(true);
    EXPECT_EQ(cloud->Cache().CloudContent, (std::vector<Info>{{"a", "x", 0}}));
    EXPECT_EQ(cloud->Cache().SendToCloudQueue, (std::vector<Info>{{"a", "y", 1}}));
    cloud->Sync();
    ASSERT_EQ(fake.uploads.size(), 2u);
    // "y" got revision 1 although the mirror was still empty when it was saved: the count also
    // goes on from queued revisions.
    EXPECT_EQ(fake.uploads[1].Revision, 1);
}

TEST_F(DataCloudTest, AnAnswerFromBeforeAnAccountResetChangesNothing)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    fake.writes = FakeCloud::Writes::Hold;
    cloud->SaveString("a", "x");
    cloud->Sync();
    // The reset empties the queue and mirror while the upload is still out. The late success
    // belongs to the old account, so it must not put "x" into the new mirror.
    fake.accountChanged.Invoke(AccountStatus::LoggedOut);
    fake.AnswerHeld(true);
    EXPECT_TRUE(cloud->Cache().CloudContent.empty());
    EXPECT_FALSE(cloud->IsUploading("a"));
}

// ---- Start-up -------------------------------------------------------------------------------------------------

TEST_F(DataCloudTest, AnUndecodableCacheIsKeptAsideAndTheRecordsComeBack)
{
    {
        // Seeds a record at revision 3 through a separate LocalCloud over the same store, so the
        // later device finds it as if saved in an earlier run.
        LocalCloud local(&store);
        local.Initialize();
        local.SetData("a", DataCacheLite::SerializeAndEncode(Info{"a", "kept", 3}), nullptr);
    }
    store.SetString(DataCloud::CacheSaveKey, "%%% not base64 %%%");
    DataCloud& cloud = MakeDevice(store);
    // The unreadable text is copied to a second key, so the new cache can be written without
    // destroying it.
    EXPECT_EQ(store.GetString("data-cloud-cache.bak"), "%%% not base64 %%%");
    EXPECT_EQ(cloud.LoadString("a"), std::nullopt);
    // The first frame runs the sync routine, which finds the record in the back-end and rebuilds
    // the mirror.
    RunFrames(1);
    EXPECT_EQ(cloud.LoadString("a"), "kept");
    cloud.SaveString("a", "next");
    // The recovered record had revision 3, so the next save is 4. Starting again from 0 would lose
    // against the cloud's copy.
    EXPECT_EQ(cloud.Cache().SendToCloudQueue.back().Revision, 4);
}

TEST_F(DataCloudTest, AFailedBackEndStartStillRunsTheRoutinesAndIsRetried)
{
    auto fake = std::make_unique<FakeCloud>();
    // The first start throws and uses up the count, so the retry below succeeds.
    fake->throwOnInitialize = 1;
    FakeCloud& ref = *fake;
    DataCloud& cloud = MakeDevice(store, std::move(fake));
    EXPECT_EQ(cloud.RoutinesStarted(), 1);
    RunFrames(1);
    EXPECT_EQ(ref.listings, 1) << "the sync routine runs";
    // Without an argument Initialize works on the back-end it already has. The failed one is
    // started again, while the routines that are already running are not.
    cloud.Initialize();
    EXPECT_EQ(ref.initializeCalls, 2);
    cloud.Initialize();
    EXPECT_EQ(ref.initializeCalls, 2) << "a started back-end is not started again";
    EXPECT_EQ(cloud.RoutinesStarted(), 1);
}

TEST_F(DataCloudTest, AThrowingHandlerDoesNotAbortThePass)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud);
    // A remote record makes the pass raise DataUpdated, and the local save gives it something to
    // upload afterwards. This shows that the upload still happens after the throw.
    fake.Put("r", "remote", 0);
    cloud->SaveString("a", "x");
    bool secondRan = false;
    cloud->DataUpdated().Add([](std::vector<std::string>) { throw std::runtime_error("client bug"); });
    cloud->DataUpdated().Add([&](std::vector<std::string>) { secondRan = true; });
    cloud->AccountStatusChanged().Add([](AccountStatus) { throw std::runtime_error("client bug"); });
    cloud->Sync();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(fake.uploads.size(), 1u);
    EXPECT_TRUE(cloud->Cache().SendToCloudQueue.empty());
    // The account handler throws here. The second listing shows that the sync for LoggedIn took
    // place, and the exception must not come back out of Invoke.
    fake.accountChanged.Invoke(AccountStatus::LoggedIn);   // the raise after a pass
    EXPECT_EQ(fake.listings, 2);
}

// ---- Accounts --------------------------------------------------------------------------------------------------

TEST_F(DataCloudTest, AccountChangesResetSyncAndRaiseInThatOrder)
{
    // The flags give what a handler should find already done when it is called: the cache emptied,
    // and a pass run.
    struct Case { AccountStatus status; bool empties; bool syncs; };
    const Case cases[] = {
        {AccountStatus::LoggedOut, true, false},
        {AccountStatus::LoggedOutFromCurrentAccount, true, false},
        {AccountStatus::LoggedInAnotherAccount, true, true},
        {AccountStatus::LoggedIn, false, true},
        {AccountStatus::Unknown, false, false},
    };
    // The stores live outside the loop because each cloud save keeps using its own and is not
    // destroyed with the iteration. The unique_ptrs keep their addresses stable while the vector
    // grows.
    std::vector<std::unique_ptr<engine::MemoryPreferenceStore>> stores;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.status));
        engine::MemoryPreferenceStore& prefs = *stores.emplace_back(std::make_unique<engine::MemoryPreferenceStore>());
        auto fakeOwned = std::make_unique<FakeCloud>();
        FakeCloud& fake = *fakeOwned;
        fake.writes = FakeCloud::Writes::Hold;   // so a sync leaves the queue visible
        DataCloud& cloud = MakeDevice(prefs, std::move(fakeOwned));
        fake.Put("m", "mirrored", 0);
        cloud.Sync();
        cloud.SaveString("q", "queued");
        const int listingsBefore = fake.listings;
        std::vector<AccountStatus> raised;
        bool emptyWhenRaised = false;
        int listingsWhenRaised = 0;
        cloud.AccountStatusChanged().Add([&](AccountStatus s) {
            raised.push_back(s);
            // Sampled inside the handler, since checks after Invoke could not tell whether the
            // reset came before or after the raise.
            emptyWhenRaised = cloud.Cache().CloudContent.empty() && cloud.Cache().SendToCloudQueue.empty();
            listingsWhenRaised = fake.listings;
        });
        // With the listing left in place, the pass for LoggedInAnotherAccount would pull "m" again
        // right after the reset, and the cache would not look empty.
        fake.ids.clear();
        fake.accountChanged.Invoke(c.status);
        EXPECT_EQ(raised, std::vector<AccountStatus>{c.status});
        EXPECT_EQ(emptyWhenRaised, c.empties);
        EXPECT_EQ(listingsWhenRaised - listingsBefore, c.syncs ? 1 : 0);
        if (c.empties) {
            EXPECT_EQ(cloud.LoadString("m"), std::nullopt);
            EXPECT_EQ(cloud.LoadString("q"), std::nullopt);
        }
    }
}

TEST_F(DataCloudTest, TheRoutinesSyncOnceAvailableThenEvery120RealSeconds)
{
    DataCloud* cloud = nullptr;
    FakeCloud& fake = MakeFaked(cloud, false);
    // The routine waits for availability and lists nothing in the meantime.
    RunFrames(3);
    EXPECT_EQ(fake.listings, 0);
    fake.available = true;
    RunFrames(1);
    EXPECT_EQ(fake.listings, 1);
    RunFrames(1, 119.0);
    EXPECT_EQ(fake.listings, 1);
    // 119 and 1.5 seconds make 120.5, which passes the interval. The extra frame after it gives
    // the routine its turn.
    RunFrames(1, 1.5);
    RunFrames(1);
    EXPECT_EQ(fake.listings, 2);
    cloud->Initialize();   // a second call starts no second pair of routines
    RunFrames(1, 121.0);
    RunFrames(1);
    // One more pass for 121 seconds. A second pair of routines would have raised the count
    // further.
    EXPECT_EQ(fake.listings, 3);
    EXPECT_EQ(fake.initializeCalls, 1);
}

TEST_F(DataCloudTest, DeletingDropsTheIdEverywhereWithoutAnEvent)
{
    DataCloud& cloud = MakeDevice(store);
    int raised = 0;
    cloud.DataUpdated().Add([&](std::vector<std::string>) { ++raised; });
    cloud.SaveString("a", "x");
    cloud.Sync();
    // Leaves "a" in two places, as revision 0 in the mirror and revision 1 in the queue. Removing
    // just one would let LoadString still find a text.
    cloud.SaveString("a", "y");
    cloud.DeleteData("a");
    EXPECT_EQ(cloud.LoadString("a"), std::nullopt);
    EXPECT_TRUE(cloud.GetAllIds().empty());
    EXPECT_EQ(raised, 0);
}

TEST_F(DataCloudTest, TheCacheKeepsItsStoredForm)
{
    DataCloud& cloud = MakeDevice(store);
    cloud.SaveString("a", "x");
    // The key is spelled out here instead of using the constant, and the JSON is compared as text.
    // Renaming the key or a field would fail here before it made caches already on devices
    // unreadable.
    const std::string json = DataCacheLite::DecodeBase64(store.GetString("data-cloud-cache"));
    EXPECT_EQ(json, R"({"CloudContent":[],"SendToCloudQueue":[{"Data":"x","Id":"a","Revision":0}]})");
}

} // namespace
} // namespace korvet

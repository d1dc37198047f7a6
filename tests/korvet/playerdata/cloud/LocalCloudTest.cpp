/*
 * Runs LocalCloud against an in-memory preference store and checks what reaches that store, not
 * only what the cloud reports back. The first two tests drive LocalCloud directly; the other two
 * put it behind a DataCloud component that is given the same store. Each cloud is initialized
 * before its first read or write, and a restart is imitated by building a second LocalCloud on the
 * store the first one left behind.
 */
#include "korvet/playerdata/cloud/LocalCloud.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

class LocalCloudTest : public testing::LibraryTest {
protected:
    engine::MemoryPreferenceStore store;
};

TEST_F(LocalCloudTest, TheIndexIsWrittenOnAFirstWriteOnlyAndSurvivesARestart)
{
    {
        // This cloud is destroyed at the end of the block, so whatever the restarted one lists or
        // reads can only have come from the store.
        LocalCloud cloud(&store);
        cloud.Initialize();
        bool answered = false;
        cloud.SetData("a", "one", [&](bool ok) { answered = ok; });
        EXPECT_TRUE(answered) << "the write answers at once";
        // The count is cumulative: the first write of "a" makes two saves and the overwrite one
        // more, giving 3. Saving the index on each write would give 4.
        EXPECT_EQ(store.SaveCount(), 2) << "record and index";
        cloud.SetData("a", "two", nullptr);
        EXPECT_EQ(store.SaveCount(), 3) << "the record only";
        cloud.SetData("b", "three", nullptr);
    }
    EXPECT_EQ(DataCacheLite::DecodeBase64(store.GetString("a")), "two");
    LocalCloud restarted(&store);
    restarted.Initialize();
    EXPECT_EQ(restarted.GetAllIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(restarted.GetData("b"), "three");
    EXPECT_EQ(restarted.GetData("never"), "");
}

TEST_F(LocalCloudTest, OtherRecordsOfTheAppAreNeitherListedNorTouched)
{
    store.SetString("Settings", "game settings");
    store.SetString("korvet-registered", "registered record");
    DataCache::IdsList keys;
    // Being in the DataCache key list is what marks this key as another record's. "Settings" is in
    // no such list, so the loop tries only its removal.
    keys.Add("korvet-registered");
    store.SetString(DataCache::KeyListId, DataCacheLite::EncodeBase64(nlohmann::json(keys).dump()));

    LocalCloud cloud(&store);
    cloud.Initialize();
    for (const char* key : {"Settings", "korvet-registered", "local-cloud", "data-cloud-cache"}) {
        SCOPED_TRACE(key);
        cloud.RemoveData(key);
        // Starts as true so that a callback that never runs fails the check below.
        bool ok = true;
        if (std::string(key) != "Settings") {
            cloud.SetData(key, "overwrite", [&](bool success) { ok = success; });
            EXPECT_FALSE(ok) << "a key of another record is refused";
        }
    }
    EXPECT_EQ(store.GetString("Settings"), "game settings");
    EXPECT_EQ(store.GetString("korvet-registered"), "registered record");
    EXPECT_TRUE(cloud.GetAllIds().empty());

    cloud.SetData("a", "x", nullptr);
    cloud.RemoveData("a");
    EXPECT_TRUE(cloud.GetAllIds().empty());
    EXPECT_EQ(cloud.GetData("a"), "");
}

TEST_F(LocalCloudTest, DeletingTheGameSettingsThroughTheStoreLeavesThem)
{
    store.SetString("Settings", "game settings");
    engine::GameObject& object = engine::GameObject::Create("Korvet - DataCloud");
    DataCloud& cloud = object.AddComponent<DataCloud>();
    cloud.UseDevice(CloudDevice{&store});
    cloud.Initialize(std::make_unique<LocalCloud>(&store));
    cloud.DeleteData("Settings");
    EXPECT_EQ(store.GetString("Settings"), "game settings");
}

TEST_F(LocalCloudTest, ASaveAndSyncInsideAPullDoesNotDisturbTheListBeingWalked)
{
    {
        LocalCloud seed(&store);
        seed.Initialize();
        // Each record carries its own id as its text, which is why LoadString(id) is compared with
        // id at the end.
        for (const char* id : {"a", "b", "c"})
            seed.SetData(id, DataCacheLite::SerializeAndEncode(DataCloud::DataInfo{id, id, 0}), nullptr);
    }
    engine::GameObject& object = engine::GameObject::Create("Korvet - DataCloud");
    DataCloud& cloud = object.AddComponent<DataCloud>();
    cloud.UseDevice(CloudDevice{&store});
    cloud.Initialize(std::make_unique<LocalCloud>(&store));
    int nested = 0;
    cloud.DataUpdated().Add([&](std::vector<std::string>) {
        // The counter runs on across notifications, so each save adds a new id while the outer
        // pull is still going through its own. The final size is therefore 3 plus the counter,
        // however often the event fires.
        for (int i = 0; i < 20; ++i) cloud.SaveString("n" + std::to_string(nested++), "x");
        cloud.Sync();
    });
    cloud.Sync();
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(cloud.LoadString(id), id);
    EXPECT_EQ(cloud.GetAllIds().size(), 3u + nested);
}

} // namespace
} // namespace korvet

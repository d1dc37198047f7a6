/*
 * Exercises the iCloud back-end of the cloud save on simulated phones that share one key-value
 * store. A save stays in the phone's own core until Sync passes it through the back-end and plugin
 * to the store; the other phone then gets a change message and pulls the keys it names. Messages
 * are delivered on a later frame, which is why the tests run a frame between an event and its
 * check. The early tests use the bridge and messages of a single phone, the last ones set two
 * phones against each other.
 */
#include "korvet/playerdata/cloud/AppleCloud.h"

#include "korvet/playerdata/cloud/IosCloud.h"
#include "sdk/cloud/IosCloudPlugin.h"
#include "tests/korvet/playerdata/cloud/CloudTest.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using Info = DataCloud::DataInfo;

// One simulated iPhone: its store, its plugin over the shared key-value store, its bridge.
struct Phone {
    explicit Phone(std::shared_ptr<sdk::SimulatedICloudStore> server, const std::string& name) : plugin(std::move(server))
    {
        bridge = &engine::GameObject::Create("iCloud " + name).AddComponent<IosCloud>();
        bridge->UsePlugin(&plugin);
        handle = engine::Handle<IosCloud>(bridge);
    }
    ~Phone()
    {
        // The bridge lives on a game object and may be destroyed before or after this phone. The
        // handle gives null in the first case; in the second the bridge must let go of the plugin,
        // which is about to be destroyed with this struct.
        if (IosCloud* live = handle.Get()) live->UsePlugin(nullptr);
    }
    // Gives the core this phone's own preference store and bridge, so two phones in one test share
    // nothing but the server.
    DataCloud& Start() { return *(cloud = &testing::CloudTest::StartDataCloud(CloudDevice{&store, nullptr, bridge})); }
    engine::MemoryPreferenceStore store;
    sdk::SimulatedICloud plugin;
    IosCloud* bridge = nullptr;
    engine::Handle<IosCloud> handle;
    DataCloud* cloud = nullptr;
};

class AppleCloudTest : public testing::CloudTest {
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        UsePlatform(CloudPlatform::Ios);
    }
    std::shared_ptr<sdk::SimulatedICloudStore> server = std::make_shared<sdk::SimulatedICloudStore>();
};

TEST_F(AppleCloudTest, TheCoreChoosesTheICloudBackEndOnlyWhenSwitchedOn)
{
    Phone phone(server, "a");
    EXPECT_NE(dynamic_cast<AppleCloud*>(phone.Start().Cloud()), nullptr);
    EXPECT_TRUE(DataCloud::NativeCloudEnabled());
    // The platform is changed before the second phone starts, since the back-end is chosen when
    // its core is initialized.
    UsePlatform(CloudPlatform::Ios, false);
    EXPECT_FALSE(DataCloud::NativeCloudEnabled());
    Phone other(server, "b");
    EXPECT_EQ(dynamic_cast<AppleCloud*>(other.Start().Cloud()), nullptr);
}

TEST_F(AppleCloudTest, AStoreChangePullsExactlyTheKeysItNames)
{
    Phone writer(server, "w");
    // Writes the records in the encoded form the core reads, at revision 0, before the reading
    // phone exists.
    for (const char* id : {"a", "b", "c"})
        writer.plugin.natiCloudSetValue(id, DataCacheLite::SerializeAndEncode(Info{id, id, 0}));
    Phone phone(server, "p");
    phone.plugin.available = false;   // no sync pass of its own
    DataCloud& cloud = phone.Start();
    std::vector<std::vector<std::string>> raised;
    cloud.Cloud()->DataUpdated().Add([&](std::vector<std::string> keys) { raised.push_back(keys); });
    RunFrames(2);
    // Drops whatever start-up announced, so the list compared below holds just the two messages
    // sent next.
    raised.clear();

    phone.plugin.Send("OnStoreDidChangeServerChange", "a;b");
    EXPECT_TRUE(raised.empty()) << "messages arrive on a later frame";
    RunFrames(1);
    phone.plugin.Send("OnStoreDidChangeInitialSyncChange", "");
    RunFrames(1);
    // The body "a;b" is split at the semicolon into two keys, and an empty body gives an empty
    // list, not a list with one empty key. Key c is on the server too but stays unknown, because
    // no message named it.
    EXPECT_EQ(raised, (std::vector<std::vector<std::string>>{{"a", "b"}, {}}));
    EXPECT_EQ(cloud.LoadString("a"), "a");
    EXPECT_EQ(cloud.LoadString("b"), "b");
    EXPECT_EQ(cloud.LoadString("c"), std::nullopt);
}

TEST_F(AppleCloudTest, AccountStatesArePassedOnAndASignOutResetsTheCore)
{
    Phone phone(server, "p");
    DataCloud& cloud = phone.Start();
    cloud.SaveString("a", "x");
    RunFrames(1);
    // Makes sure there is something to lose, or the empty load at the end would prove nothing.
    ASSERT_FALSE(cloud.Cache().CloudContent.empty());
    std::vector<AccountStatus> raised;
    cloud.AccountStatusChanged().Add([&](AccountStatus s) { raised.push_back(s); });
    // The message carries no status, so the new one has to be read from the plugin, where 2 stands
    // for LoggedOut.
    phone.plugin.state = 2;
    phone.plugin.Send("OniCloudAccountAvailabilityChanged");
    RunFrames(1);
    phone.plugin.state = 7;   // a number beyond the five is passed on as it is
    phone.plugin.Send("OnStoreDidChangeAccountChange");
    RunFrames(1);
    EXPECT_EQ(raised, (std::vector<AccountStatus>{AccountStatus::LoggedOut, static_cast<AccountStatus>(7)}));
    EXPECT_EQ(cloud.Cloud()->GetAccountStatus(), static_cast<AccountStatus>(7));
    EXPECT_EQ(cloud.LoadString("a"), std::nullopt);
}

TEST_F(AppleCloudTest, AThrowingStartUpEndsInErrorAndARetrySubscribesOnce)
{
    Phone phone(server, "p");
    // Counts the start-ups that throw: the first one fails and the retry goes through.
    phone.plugin.throwOnInitialize = 1;
    DataCloud& cloud = phone.Start();
    EXPECT_EQ(cloud.Cloud()->GetModuleStatus(), ModuleStatus::Error);
    cloud.Initialize();
    EXPECT_EQ(cloud.Cloud()->GetModuleStatus(), ModuleStatus::Ready);
    cloud.Initialize();   // while Ready: nothing
    int raised = 0;
    cloud.Cloud()->DataUpdated().Add([&](std::vector<std::string>) { ++raised; });
    phone.plugin.Send("OnStoreDidChangeServerChange", "a");
    RunFrames(1);
    // A subscription left over from the failed attempt would make this 2.
    EXPECT_EQ(raised, 1);
    // The failed start stops before synchronizing, the retry does both steps, and the third
    // Initialize adds no call.
    EXPECT_EQ(phone.plugin.Calls(), (std::vector<std::string>{"natInitializeiCloud", "natInitializeiCloud", "natiCloudSynchronize"}));
}

TEST_F(AppleCloudTest, WithoutAPluginEveryCallGivesTheEditorsAnswer)
{
    AppleCloud cloud;
    cloud.Initialize();
    EXPECT_EQ(cloud.GetModuleStatus(), ModuleStatus::Ready);
    EXPECT_EQ(cloud.GetAccountStatus(), AccountStatus::Unknown);
    EXPECT_FALSE(cloud.IsAvailable());
    EXPECT_EQ(cloud.GetData("a"), "");
    EXPECT_TRUE(cloud.GetAllIds().empty());
    // The test made no bridge itself, yet one is there under its usual object name.
    EXPECT_NE(IosCloud::Instance(), nullptr);
    EXPECT_EQ(IosCloud::Instance()->GetName(), "iCloud");
}

// ---- Two devices on one iCloud store ---------------------------------------------------------------

TEST_F(AppleCloudTest, OneDevicesSaveReachesTheOther)
{
    Phone a(server, "a"), b(server, "b");
    a.Start();
    b.Start();
    RunFrames(1);
    a.cloud->SaveString("korvet-inventory-data", "coins 5");
    a.cloud->Sync();
    // The record is already on the server, but b has not yet run the frame that delivers the
    // change message.
    EXPECT_EQ(b.cloud->LoadString("korvet-inventory-data"), std::nullopt);
    RunFrames(1);
    EXPECT_EQ(b.cloud->LoadString("korvet-inventory-data"), "coins 5");
    b.cloud->SaveString("korvet-inventory-data", "coins 7");
    b.cloud->Sync();
    RunFrames(1);
    EXPECT_EQ(a.cloud->LoadString("korvet-inventory-data"), "coins 7");
    // The first save has revision 0 and b's save on top of it has 1, so a must end with a single
    // record at revision 1.
    EXPECT_EQ(a.cloud->Cache().CloudContent, (std::vector<Info>{{"korvet-inventory-data", "coins 7", 1}}));
}

TEST_F(AppleCloudTest, TwoSavesFromOneBaseLeaveTheFirstToSyncOnBoth)
{
    Phone a(server, "a"), b(server, "b");
    a.Start();
    b.Start();
    a.cloud->SaveString("r", "base");
    a.cloud->Sync();
    RunFrames(1);
    ASSERT_EQ(b.cloud->LoadString("r"), "base");

    // Both phones edit the same base at revision 0, so both edits would become revision 1. The one
    // synced first stands; b drops its queued edit and takes a's text instead of overwriting it.
    a.cloud->SaveString("r", "from a");
    b.cloud->SaveString("r", "from b");
    a.cloud->Sync();
    RunFrames(1);   // b learns of a's revision before its own pass
    b.cloud->Sync();
    RunFrames(1);
    EXPECT_EQ(a.cloud->LoadString("r"), "from a");
    EXPECT_EQ(b.cloud->LoadString("r"), "from a");
    EXPECT_TRUE(b.cloud->Cache().SendToCloudQueue.empty());
    EXPECT_EQ(a.plugin.natiCloudGetValue("r"), DataCacheLite::SerializeAndEncode(Info{"r", "from a", 1}));
}

TEST_F(AppleCloudTest, ARecordNamingAnotherIdOrTheHighestRevisionIsSkippedByTheOtherDevice)
{
    Phone a(server, "a"), b(server, "b");
    b.Start();
    b.cloud->SaveString("r", "good");
    b.cloud->Sync();
    RunFrames(1);
    // The first record sits under key r but names another id inside. The second has the largest
    // 32-bit revision, which leaves no room for a following one.
    for (const Info& bad : {Info{"other", "forged", 5}, Info{"r", "overflow", 2147483647}}) {
        SCOPED_TRACE(bad.Data);
        a.plugin.natiCloudSetValue("r", DataCacheLite::SerializeAndEncode(bad));
        RunFrames(1);
        EXPECT_EQ(b.cloud->LoadString("r"), "good");
        b.cloud->SaveString("r", "good " + bad.Data);   // the next revision still counts from the good one
        // Had b accepted revision 5, its next save would be 6; counted from its own good record it
        // stays small.
        EXPECT_LE(b.cloud->Cache().SendToCloudQueue.back().Revision, 2);
        // Replaces the bad record on the server with a good one, so the next pass begins from the
        // same data.
        b.cloud->DeleteData("r");
        b.cloud->SaveString("r", "good");
        b.cloud->Sync();
        RunFrames(1);
    }
}

} // namespace
} // namespace korvet

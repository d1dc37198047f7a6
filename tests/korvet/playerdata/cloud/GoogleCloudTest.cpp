/*
 * Runs the Google back-end against a simulated Drive, from parsing the plugin's JSON, through the
 * bridge's sign-in and listing, up to two devices exchanging records. Calls go from the cloud save
 * to the back-end, the bridge and the plugin, and answers come back on later frames, which is why
 * nearly every step is followed by RunFrames. Devices share a Drive but have their own stores, so
 * a record can reach another device through the Drive alone. A plugin's sign-in state is set
 * before its bridge starts.
 */
#include "korvet/playerdata/cloud/GoogleCloud.h"

#include "korvet/core/web/NetworkReachability.h"
#include "korvet/playerdata/cloud/GoogleDrive.h"
#include "sdk/cloud/SimulatedDrive.h"
#include "tests/korvet/playerdata/cloud/CloudTest.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace korvet {
namespace {

using Info = DataCloud::DataInfo;

// One simulated Android device: its store, its plugin over the shared Drive, its Drive bridge.
struct Droid {
    // The bridge is given pointers to the plugin, and the handler below captures this. A Droid
    // therefore has to stay at one address while its bridge is in use.
    Droid(std::shared_ptr<sdk::SimulatedDrive> drive, engine::MemoryPreferenceStore& store) : store(store), plugin(std::move(drive))
    {
        bridge = &engine::GameObject::Create("Korvet - GoogleDrive").AddComponent<GoogleDrive>();
        // One simulated plugin fills both plugin roles, so its call list covers them together.
        bridge->UseDevice(&plugin, &plugin, &store);
        bridge->OnAccountStatusChange.Add([this](AccountStatus s) { statuses.push_back(s); });
    }
    DataCloud& Start() { return *(cloud = &testing::CloudTest::StartDataCloud(CloudDevice{&store, bridge, nullptr})); }
    int CallCount(const std::string& call) const
    {
        return static_cast<int>(std::count(plugin.Calls().begin(), plugin.Calls().end(), call));
    }
    int CallsStartingWith(const std::string& prefix) const
    {
        // rfind with position 0 matches at the start alone, so a call is counted whatever text
        // follows its name.
        return static_cast<int>(std::count_if(plugin.Calls().begin(), plugin.Calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    engine::MemoryPreferenceStore& store;
    sdk::SimulatedDriveDevice plugin;
    GoogleDrive* bridge = nullptr;
    DataCloud* cloud = nullptr;
    std::vector<AccountStatus> statuses;
};

class GoogleCloudTest : public testing::CloudTest {
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        // Set before a test starts a cloud save, so that the Android back-end is the one chosen.
        UsePlatform(CloudPlatform::Android);
    }
    void TearDown() override
    {
        CloudTest::TearDown();
        // The bridge has static state that outlives a fixture, so it is reset for the next test.
        GoogleDrive::ResetForTests();
    }
    // Shared by the plugins of all devices in a test, as one user's Drive would be.
    std::shared_ptr<sdk::SimulatedDrive> drive = std::make_shared<sdk::SimulatedDrive>();
    engine::MemoryPreferenceStore storeA, storeB;
};

// ---- Plugin records ----------------------------------------------------------------------------------------

TEST_F(GoogleCloudTest, AResultFailsOnlyWithAnErrorCarryingACodeOrMessage)
{
    // An error object alone is not a failure, since it can be present with code 0 and an empty
    // message. Either a nonzero code or a message is enough.
    struct Case { const char* json; bool failed; };
    const Case cases[] = {
        {R"({})", false},
        {R"({"m_error": null})", false},
        {R"({"m_error": {"m_code": 0, "m_message": ""}})", false},
        {R"({"m_error": {"m_code": 0, "m_message": "x"}})", true},
        {R"({"m_error": {"m_code": 5, "m_message": ""}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(nlohmann::json::parse(c.json).get<PluginResult>().Failed(), c.failed);
    }
    EXPECT_EQ(DateTimeFromMilliseconds(0), DateTime::Utc(1970, 1, 1));
    // The times are milliseconds since the Unix epoch, so 1000 is one second past it.
    EXPECT_EQ(DateTimeFromMilliseconds(1000), DateTime::Utc(1970, 1, 1, 0, 0, 1));
    const auto file = nlohmann::json::parse(R"({"fileTitle": "t", "modifiedTime": 1000})").get<DriveFileResult>();
    EXPECT_EQ(file.ModifiedDate(), DateTime::Utc(1970, 1, 1, 0, 0, 1));
    EXPECT_FALSE(file.fileExists) << "a missing key keeps the default";
}

TEST_F(GoogleCloudTest, TheAccountListIsAbsentForAnEmptyAnswer)
{
    sdk::SimulatedDriveDevice plugin(drive);
    // An empty answer gives nullopt and not a list without accounts, so callers can tell the two
    // apart.
    EXPECT_EQ(GoogleAccounts::GetAccountsList(&plugin), std::nullopt);
    plugin.accountsAnswer = R"({"accounts": [{"name": "a@example.com", "type": "com.google", "accessId": "1"}]})";
    const auto list = GoogleAccounts::GetAccountsList(&plugin);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->accounts.size(), 1u);
    EXPECT_EQ(list->accounts[0].name, "a@example.com");
}

// ---- The Drive bridge ----------------------------------------------------------------------------------------

TEST_F(GoogleCloudTest, SignInOutcomesGiveTheirAccountStates)
{
    // The three flags are the state before Initialize. The statuses are expected in exactly this
    // order, and a failure with a stored account reports two.
    struct Case {
        const char* what;
        bool pluginSignedIn, accountStored, silentSucceeds;
        std::vector<AccountStatus> expected;
        int syncRequests;
    };
    const Case cases[] = {
        {"already signed in to the plugin", true, false, true, {AccountStatus::LoggedIn}, 1},
        {"a first silent sign-in", false, false, true, {AccountStatus::LoggedInAnotherAccount}, 0},
        {"a silent sign-in of the stored account", false, true, true, {AccountStatus::LoggedIn}, 0},
        {"a stored account, a failure and no interface", false, true, false,
         {AccountStatus::LoggedOutFromCurrentAccount, AccountStatus::LoggedOut}, 0},
        {"no account stored, a failure", false, false, false, {AccountStatus::LoggedOut}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MemoryPreferenceStore store;
        // A stored account decides how a silent sign-in is reported. The same account-1 gives
        // LoggedIn when it is already stored, and LoggedInAnotherAccount when nothing is.
        if (c.accountStored)
            CloudPrefs(&store).SaveData(GoogleDrive::AccountSaveKey, GoogleDrive::AccountData{"account-1", "P", "P", "p@example.com", ""});
        Droid device(drive, store);
        device.plugin.signedIn = c.pluginSignedIn;
        device.plugin.silentSignInSucceeds = c.silentSucceeds;
        device.bridge->Initialize(false, "");
        EXPECT_EQ(device.bridge->ModuleStatus, ModuleStatus::Ready);
        EXPECT_TRUE(device.statuses.empty()) << "outcomes come on a later frame";
        RunFrames(3);
        EXPECT_EQ(device.statuses, c.expected);
        EXPECT_EQ(device.CallCount("RequestSync"), c.syncRequests);
        // After any sign-in the account is stored. In the fourth case it was stored beforehand,
        // and the failure removes it.
        EXPECT_EQ(store.HasKey(GoogleDrive::AccountSaveKey), c.silentSucceeds || c.pluginSignedIn);
        device.bridge->Initialize(false, "");   // while Ready: nothing
        EXPECT_EQ(device.CallCount("CreateOptionsBuilder"), 1);
    }
}

TEST_F(GoogleCloudTest, ListingErrorsSignOutOnlyForTheirCodesAndFilesSubscribeOnce)
{
    drive->PutFile("account-1", "a", "x");
    Droid device(drive, storeA);
    device.plugin.signedIn = true;
    device.bridge->Initialize(false, "");
    RunFrames(3);
    ASSERT_EQ(device.bridge->AccountStatus, AccountStatus::LoggedIn);
    device.bridge->GetFileList(nullptr);
    // The second listing returns the same file, which must not be subscribed to again, or each
    // change would be reported twice.
    device.bridge->GetFileList(nullptr);
    RunFrames(2);
    EXPECT_EQ(device.CallsStartingWith("SubscribeOnChangeEvent"), 1);

    // Code 5 is reported in the message and leaves the account signed in. Code 17 below ends the
    // session and removes the stored account.
    device.plugin.FailNext("GetAllFiles", 5);
    device.bridge->GetFileList(nullptr);
    RunFrames(2);
    EXPECT_EQ(device.bridge->AccountStatus, AccountStatus::LoggedIn);
    EXPECT_NE(device.bridge->FileListMessage.find("Fail: "), std::string::npos);

    device.plugin.FailNext("GetAllFiles", 17);
    device.bridge->GetFileList(nullptr);
    RunFrames(2);
    EXPECT_EQ(device.bridge->AccountStatus, AccountStatus::LoggedOutFromCurrentAccount);
    EXPECT_FALSE(storeA.HasKey(GoogleDrive::AccountSaveKey));
    // The listing error left LoggedOutFromCurrentAccount, so this still reports a change to
    // LoggedOut. The repeat has nothing left to change.
    device.bridge->SignOut();
    EXPECT_EQ(device.statuses.back(), AccountStatus::LoggedOut);
    const std::size_t reported = device.statuses.size();
    device.bridge->SignOut();
    EXPECT_EQ(device.statuses.size(), reported) << "from LoggedOut nothing new";
}

TEST_F(GoogleCloudTest, ACallWithoutAnAccountFailsOnALaterFrame)
{
    // The bridge is not initialized here, so there is no account to list files for.
    Droid device(drive, storeA);
    std::optional<DriveFileListResult> answer;
    device.bridge->GetFileList([&](const DriveFileListResult& r) { answer = r; });
    // A caller may therefore finish its own setup after the call without the callback running in
    // between.
    EXPECT_FALSE(answer) << "never inside the call";
    RunFrames(2);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Failed());
    EXPECT_TRUE(device.plugin.Calls().empty()) << "nothing reached the plugin";
}

// ---- The back-end ------------------------------------------------------------------------------------------------

TEST_F(GoogleCloudTest, AvailableOnlyOnceEveryListedFileOfThisRunHasLoaded)
{
    for (const char* title : {"a", "b", "c"}) drive->PutFile("account-1", title, title);
    Droid device(drive, storeA);
    device.plugin.signedIn = true;
    DataCloud& cloud = device.Start();
    std::vector<bool> availableAtEachLoad;
    // Availability is sampled at each load. The third sample is already true, so the back-end has
    // to count a file as loaded before it raises the event for it.
    cloud.Cloud()->DataUpdated().Add([&](std::vector<std::string>) { availableAtEachLoad.push_back(cloud.Cloud()->IsAvailable()); });
    RunFrames(8);
    EXPECT_EQ(availableAtEachLoad, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(cloud.GetAllIds(), (std::vector<std::string>{"a", "b", "c"}));

    // Loading again an unchanged file raises nothing; a changed one raises its title.
    std::vector<std::vector<std::string>> raised;
    // The first handler stays subscribed and keeps adding to its own vector, which is no longer
    // checked.
    cloud.Cloud()->DataUpdated().Add([&](std::vector<std::string> ids) { raised.push_back(ids); });
    // Loads the same contents again. Raising them would make each Drive sync look like a remote
    // change.
    cloud.Cloud()->Synchronize();
    RunFrames(6);
    EXPECT_TRUE(raised.empty());
    drive->PutFile("account-1", "b", "changed");
    cloud.Cloud()->Synchronize();
    RunFrames(6);
    EXPECT_EQ(raised, (std::vector<std::vector<std::string>>{{"b"}}));
}

TEST_F(GoogleCloudTest, AnotherAccountClearsTheCopyAndIsPassedOnButLoggedInIsNot)
{
    drive->PutFile("account-1", "a", "x");
    Droid device(drive, storeA);
    device.plugin.signedIn = true;
    DataCloud& cloud = device.Start();
    std::vector<AccountStatus> raised;
    cloud.AccountStatusChanged().Add([&](AccountStatus s) { raised.push_back(s); });
    RunFrames(8);
    ASSERT_TRUE(cloud.IsCloudAvailable());
    EXPECT_TRUE(raised.empty()) << "LoggedIn is not passed on";
    // Raised directly on the bridge, so the test sees the back-end's reaction without a real
    // change of account in the plugin.
    device.bridge->OnAccountStatusChange.Invoke(AccountStatus::LoggedInAnotherAccount);
    EXPECT_EQ(raised, std::vector<AccountStatus>{AccountStatus::LoggedInAnotherAccount});
    EXPECT_FALSE(cloud.IsCloudAvailable());
    // The cast relies on SetUp having chosen Android, where the provider is a GoogleCloud. The
    // stored copy must be empty, or the old account's files could show up under the new one.
    EXPECT_TRUE(static_cast<GoogleCloud*>(cloud.Cloud())->StoredCache().FilesInfo.empty());
}

// ---- Two devices on one Drive ------------------------------------------------------------------------------------

class TwoDroids : public GoogleCloudTest {
protected:
    void StartBoth()
    {
        // emplace builds each Droid in place, which keeps the addresses its bridge was given.
        a.emplace(drive, storeA);
        b.emplace(drive, storeB);
        a->plugin.signedIn = b->plugin.signedIn = true;
        a->Start();
        b->Start();
        // The Drive has no files yet, so both become available as soon as their empty listings are
        // in.
        RunFrames(6);
        ASSERT_TRUE(a->cloud->IsCloudAvailable());
        ASSERT_TRUE(b->cloud->IsCloudAvailable());
    }
    // A saves and syncs the record, and B finds the new file by its next Drive sync.
    void ShareRecord(const std::string& id, const std::string& text)
    {
        a->cloud->SaveString(id, text);
        SyncOn(*a);
        b->cloud->Cloud()->Synchronize();
        RunFrames(6);
        // For a new id both devices now hold revision 0, so the next save on either one is
        // revision 1. ASSERT_ returns from the current function, which is why these helpers are
        // void.
        ASSERT_EQ(b->cloud->LoadString(id), text);
    }
    // A pass on the device and the frames its Drive answers take.
    void SyncOn(Droid& device)
    {
        device.cloud->Sync();
        RunFrames(4);
    }
    // Optional, so that a test can drop a device and build it again on the same store.
    std::optional<Droid> a, b;
};

TEST_F(TwoDroids, OneDevicesSaveReachesTheOther)
{
    StartBoth();
    a->cloud->SaveString("r", "first");
    SyncOn(*a);
    b->cloud->Cloud()->Synchronize();   // a new file is found by the next Drive sync
    RunFrames(6);
    EXPECT_EQ(b->cloud->LoadString("r"), "first");
    a->cloud->SaveString("r", "second");
    SyncOn(*a);   // a listed file reaches the other device through its change subscription
    // B makes no call of its own this time. Its subscription reports the changed file, and
    // revision 1 beats the 0 it holds.
    EXPECT_EQ(b->cloud->LoadString("r"), "second");
    EXPECT_EQ(b->cloud->Cache().CloudContent, (std::vector<Info>{{"r", "second", 1}}));
}

TEST_F(TwoDroids, TwoSavesFromOneBaseLeaveTheFirstToSyncOnBoth)
{
    StartBoth();
    ShareRecord("r", "base");
    // Both saves start from revision 0 and become revision 1. A's reaches the Drive first, so B's
    // queued 1 meets a remote 1 and loses the tie.
    a->cloud->SaveString("r", "from a");
    b->cloud->SaveString("r", "from b");
    SyncOn(*a);
    SyncOn(*b);
    EXPECT_EQ(a->cloud->LoadString("r"), "from a");
    EXPECT_EQ(b->cloud->LoadString("r"), "from a");
    // The file holds the whole encoded record and not just the text, so this also shows that B
    // uploaded nothing over it.
    EXPECT_EQ(drive->Files("account-1").at(0).content, DataCacheLite::SerializeAndEncode(Info{"r", "from a", 1}));
}

TEST_F(TwoDroids, AFailedUploadLandsAPassLater)
{
    StartBoth();
    // Fails a single call, so the next pass can succeed without further setup.
    a->plugin.FailNext("SaveTextFile", 5);
    a->cloud->SaveString("r", "x");
    SyncOn(*a);
    EXPECT_TRUE(drive->Files("account-1").empty());
    EXPECT_EQ(a->cloud->Cache().SendToCloudQueue.size(), 1u);
    EXPECT_TRUE(a->cloud->Cache().CloudContent.empty());
    // 121 seconds pass the routine's 120 second interval. The four frames after it let the Drive
    // answers arrive.
    RunFrames(1, 121.0);   // the routine's next pass
    RunFrames(4);
    ASSERT_EQ(drive->Files("account-1").size(), 1u);
    EXPECT_TRUE(a->cloud->Cache().SendToCloudQueue.empty());
    EXPECT_EQ(a->cloud->Cache().CloudContent, (std::vector<Info>{{"r", "x", 0}}));
}

TEST_F(TwoDroids, AForgedRecordIsSkipped)
{
    StartBoth();
    ShareRecord("r", "good");
    // Both revisions are higher than the good record's 0, so a comparison of revisions alone would
    // take them. The first is refused for its id, the second for its revision.
    for (const Info& bad : {Info{"other", "forged", 5}, Info{"r", "overflow", 2147483647}}) {
        SCOPED_TRACE(bad.Data);
        drive->PutFile("account-1", "r", DataCacheLite::SerializeAndEncode(bad));
        b->cloud->Cloud()->Synchronize();
        RunFrames(6);
        EXPECT_EQ(b->cloud->LoadString("r"), "good");
    }
}

TEST_F(TwoDroids, ARestartedDeviceUploadsNothingBeforeItsListingHasLoaded)
{
    StartBoth();
    ShareRecord("r", "base");
    // B saves offline and stops; A saves a newer revision meanwhile.
    NetworkReachability::SetForTests(false);
    // The upload of "stale b" fails, so it stays queued as revision 1 in storeB and is still there
    // when the device returns.
    b->plugin.FailNext("SaveTextFile", 7);
    b->cloud->SaveString("r", "stale b");
    SyncOn(*b);
    // The objects go before b.reset(), because the bridge was given pointers to the plugin inside
    // the Droid.
    engine::Destroy(&b->cloud->GetGameObject());
    engine::Destroy(&b->bridge->GetGameObject());
    RunFrames(1);
    b.reset();
    // The override is global and would affect A too, so it is lifted before A syncs.
    NetworkReachability::SetForTests(std::nullopt);
    a->cloud->SaveString("r", "newer a");
    SyncOn(*a);

    // The same store brings back the queued save, while the plugin is new and its call list starts
    // empty.
    b.emplace(drive, storeB);
    b->plugin.signedIn = true;
    b->Start();
    RunFrames(1);
    EXPECT_EQ(b->CallsStartingWith("SaveTextFile"), 0) << "the stored copy alone is not trusted";
    RunFrames(8);
    // The listing brings in A's revision 1, which ties with the queued 1 and wins. An upload
    // before that point would have overwritten "newer a" on the Drive.
    EXPECT_EQ(b->CallsStartingWith("SaveTextFile"), 0);
    EXPECT_EQ(b->cloud->LoadString("r"), "newer a");
    EXPECT_EQ(drive->Files("account-1").at(0).content, DataCacheLite::SerializeAndEncode(Info{"r", "newer a", 1}));
}

} // namespace
} // namespace korvet

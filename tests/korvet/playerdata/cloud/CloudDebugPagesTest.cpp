/*
 * Checks the debug pages of the cloud save, mostly through their page models, which are clicked
 * and read by item name without a drawn menu. Two tests go through the real menu to cover tabs and
 * controls. A model works on the core or bridge handed to it, or on the program's own module if it
 * got none. Its items follow the state of the cloud: a short first list, more once the cloud can
 * be used, and the first list again after an account change or sign-out. Expected values include
 * their color, because the page puts it into the text.
 */
#include "korvet/playerdata/cloud/CloudDebugPages.h"

#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/playerdata/cloud/DataCloudPageModel.h"
#include "korvet/playerdata/cloud/GoogleDrive.h"
#include "korvet/playerdata/cloud/GoogleDrivePageModel.h"
#include "korvet/playerdata/cloud/ICloudPageModel.h"
#include "korvet/playerdata/cloud/LocalCloud.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "sdk/cloud/IosCloudPlugin.h"
#include "sdk/cloud/SimulatedDrive.h"
#include "tests/korvet/playerdata/cloud/CloudTest.h"
#include "tests/korvet/playerdata/cloud/FakeCloud.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using C = DebugColorHelper;
using Names = std::vector<std::string>;

// What the "Data Cloud" page shows until the cloud is available. The tests compare the whole list,
// so the order counts.
const Names FirstItems{"Module Status", "Account", "Is Cloud Available", "Initialize"};

class CloudDebugPagesTest : public testing::CloudTest {
protected:
    void TearDown() override
    {
        // The menu, its page registry and the Drive bridge are shared by the process, so they are
        // cleared here to keep pages of one test out of the next.
        DebugMenuSystem::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        GoogleDrive::ResetForTests();
        CloudTest::TearDown();
    }
    // A cloud save over a scripted back-end, and the "Data Cloud" page model working on it.
    testing::FakeCloud& Faked(DataCloudPageModel& page)
    {
        auto fake = std::make_unique<testing::FakeCloud>();
        // Taken before the pointer is moved into the core. The move hands over ownership but
        // leaves the object where it is, so the reference holds as long as the core keeps its
        // back-end.
        testing::FakeCloud& ref = *fake;
        DataCloud& core = engine::GameObject::Create("Korvet - DataCloud").AddComponent<DataCloud>();
        core.UseDevice(CloudDevice{&store});
        core.Initialize(std::move(fake));
        // Comes before Setup, so the items are built for this core and not for the program's
        // module.
        page.UseCore(&core);
        page.Setup();
        page.Click("Initialize");
        return ref;
    }
    engine::MemoryPreferenceStore store;
};

TEST_F(CloudDebugPagesTest, TheDataCloudPageCompletesOnlyOnceTheCloudIsAvailable)
{
    DataCloudPageModel page;
    testing::FakeCloud& fake = Faked(page);
    fake.available = false;
    page.Update();
    EXPECT_EQ(page.ItemNames(), FirstItems);
    EXPECT_EQ(page.ValueOf("Module Status"), C::Green("Ready"));
    EXPECT_EQ(page.ValueOf("Account"), C::Green("LoggedIn"));
    EXPECT_EQ(page.ValueOf("Is Cloud Available"), C::Red("NO"));
    // Setting the flag raises no event, so Update has to notice the change and add the remaining
    // items.
    fake.available = true;
    page.Update();
    EXPECT_EQ(page.ValueOf("Is Cloud Available"), C::Green("YES"));
    EXPECT_EQ(page.Find("Sync") != nullptr, true);
    EXPECT_EQ(page.Find("Sign Out"), nullptr) << "Drive buttons only on Android";

    // An account change starts the page over from its first items.
    fake.accountChanged.Invoke(AccountStatus::LoggedOut);
    EXPECT_EQ(page.ItemNames(), FirstItems);
}

TEST_F(CloudDebugPagesTest, SavedTestDataIsListedAfterASyncAndARebuild)
{
    DataCloudPageModel page;
    // No core was handed over and no module exists yet, so the page has to build its items without
    // one.
    page.Setup();
    EXPECT_EQ(page.ValueOf("Module Status"), C::Yellow("Instance is NULL"));
    page.Click("Initialize");   // creates the program's module over the local back-end
    ASSERT_NE(DataCloud::Instance(), nullptr);
    page.Update();
    // A click appends the next number to the text: "test data " becomes "test data 1" and then
    // "test data 12".
    page.Click("Modify Test Data");
    page.Click("Modify Test Data");
    EXPECT_EQ(page.ValueOf("Test Data"), "test data 12");
    page.Click("Save Test Data");
    page.Click("Sync");
    EXPECT_EQ(page.Find(DataCloudPageModel::TestDataId), nullptr) << "the list is rebuilt on request";
    page.Click("Force Update Data List UI");
    EXPECT_EQ(page.ValueOf(DataCloudPageModel::TestDataId), "test data 12");
    // Removes the record from the cloud save at once, while the item on the page stays until the
    // list is rebuilt.
    page.Click("Delete");
    EXPECT_EQ(DataCloud::Instance()->LoadString(DataCloudPageModel::TestDataId), std::nullopt);
    EXPECT_NE(page.Find(DataCloudPageModel::TestDataId), nullptr) << "shown until rebuilt";
    page.Click("Force Update Data List UI");
    EXPECT_EQ(page.Find(DataCloudPageModel::TestDataId), nullptr);
}

TEST_F(CloudDebugPagesTest, TheMenuShowsTheDriveAndICloudPagesOnlyOnTheirPlatforms)
{
    struct Case { std::optional<CloudPlatform> platform; Names cloudTabs; };
    const Case cases[] = {
        {std::nullopt, {"Data Cloud"}},
        {CloudPlatform::Android, {"Google Drive", "Data Cloud"}},
        {CloudPlatform::Ios, {"Data Cloud", "iCloud"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cloudTabs.size());
        // The registry is emptied for each case and filled again after the platform is set; pages
        // registered for the case before would otherwise still be there.
        DebugMenuSystem::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        CloudPlatforms::SetForTests(c.platform);
        RegisterCloudDebugPages();
        DebugMenuSystem& menu = DebugMenuSystem::Create();
        RunFrames(1);
        menu.OpenMenu();
        RunFrames(1);
        Names shown;
        // Other tabs may be open as well, so just the cloud titles are kept, in the order shown:
        // Google Drive stands before Data Cloud, iCloud after it.
        for (const std::string& title : menu.ShownTabTitles())
            if (title == "Data Cloud" || title == "Google Drive" || title == "iCloud") shown.push_back(title);
        EXPECT_EQ(shown, c.cloudTabs);
        menu.CloseTabs();
        // Destroys this menu and runs a frame, so the next case creates its own.
        engine::Destroy(&menu.GetGameObject());
        RunFrames(1);
    }
}

TEST_F(CloudDebugPagesTest, TheDataCloudPageWorksInTheMenu)
{
    RegisterCloudDebugPages();
    DebugMenuSystem& menu = DebugMenuSystem::Create();
    RunFrames(1);
    menu.OpenMenu();
    const Names tabs = menu.ShownTabTitles();
    // Tabs are selected by index, so the position is looked up by title and does not depend on
    // which other pages are registered.
    const auto tab = std::find(tabs.begin(), tabs.end(), "Data Cloud");
    ASSERT_NE(tab, tabs.end());
    menu.OnTabSelected(static_cast<int>(tab - tabs.begin()));
    RunFrames(2);
    auto* page = menu.FindPage<DataCloudDebugMenu>();
    ASSERT_NE(page, nullptr);
    // Searches the page's present controls on each call, so buttons added after Initialize are
    // found too. Buttons without label text are passed over, and no match gives null.
    auto button = [&](const std::string& name) -> ButtonControl* {
        for (Control* control : page->Controls())
            if (auto* b = dynamic_cast<ButtonControl*>(control); b && b->LabelText.Get() && b->LabelText.Get()->text == name) return b;
        return nullptr;
    };
    ASSERT_NE(button("Initialize"), nullptr);
    button("Initialize")->Click();
    RunFrames(2);
    ASSERT_NE(button("Save Test Data"), nullptr) << "completed once the local cloud is available";
    button("Save Test Data")->Click();
    button("Sync")->Click();
    button("Force Update Data List UI")->Click();
    RunFrames(2);
    bool listed = false;
    // "Modify Test Data" was not clicked here, so the saved text is the bare "test data " with no
    // digits after it.
    for (Control* control : page->Controls())
        if (auto* text = dynamic_cast<TextControl*>(control); text && text->Label().find(DataCloudPageModel::TestDataId) != std::string::npos)
            listed = text->Value().find("test data ") != std::string::npos;
    EXPECT_TRUE(listed);
}

TEST_F(CloudDebugPagesTest, TheICloudPageReadsTheBridgeAndShowsAnyState)
{
    UsePlatform(CloudPlatform::Ios);
    auto server = std::make_shared<sdk::SimulatedICloudStore>();
    sdk::SimulatedICloud plugin(server);
    IosCloud& bridge = engine::GameObject::Create("iCloud").AddComponent<IosCloud>();
    bridge.UsePlugin(&plugin);
    ICloudPageModel page;
    page.UseBridge(&bridge);
    EXPECT_TRUE(page.ShouldCreatePage());
    page.Setup();
    EXPECT_EQ(page.ItemNames(), (Names{"Status", "iCloud Status", "iCloud Available", "Last Message", "Initialize"}));
    EXPECT_EQ(page.ValueOf("Status"), C::White("WaitingInitialization"));
    page.Click("Initialize");
    // Taken after the first start-up, when the further items have been added; a second one must
    // not add them again.
    const std::size_t items = page.Items().size();
    page.Click("Initialize");
    EXPECT_EQ(page.Items().size(), items) << "a second start-up does nothing";
    EXPECT_EQ(page.ValueOf("Status"), C::Green("Ready"));
    EXPECT_EQ(page.ValueOf("iCloud Status"), C::Green("LoggedIn"));

    page.Click("Modify local Data");
    page.Click("Modify local Data");
    EXPECT_EQ(page.ValueOf("Test Data"), "test data 12");
    // Nothing has been saved yet, so loading gives a warning and must leave the local text alone.
    page.Click("Load Data from Cloud");
    EXPECT_EQ(page.ValueOf("Last Message"), C::Yellow("WARN Data test-drive-data-file does NOT exist on iCloud"));
    EXPECT_EQ(page.ValueOf("Test Data"), "test data 12");
    // Saves "test data 12" and then changes the local text once more. Getting "test data 12" back
    // shows that loading replaces the local value with the cloud's.
    page.Click("Save Data on Cloud");
    page.Click("Modify local Data");
    page.Click("Load Data from Cloud");
    EXPECT_EQ(page.ValueOf("Test Data"), "test data 12");

    plugin.Send("OnStoreDidChangeServerChange", "a;b");
    RunFrames(1);
    // The message body "a;b" is listed as separate keys, joined with a comma for display.
    EXPECT_EQ(page.ValueOf("Last Message"), C::Green("OK OnStoreDidChangeServerChange: a, b"));
    // The number 7 has no named status, so the page must show the number itself in the neutral
    // color.
    plugin.state = 7;
    page.Click("Update iCloud Status");
    // Reading must not alter the value, so three reads in a row have to give the same text.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(page.ValueOf("iCloud Status"), C::White("Unknown(7)"));
}

TEST_F(CloudDebugPagesTest, AFailingICloudStartUpShowsErrorAndCanBeRetried)
{
    auto server = std::make_shared<sdk::SimulatedICloudStore>();
    sdk::SimulatedICloud plugin(server);
    // Makes the first start-up throw and lets the second succeed.
    plugin.throwOnInitialize = 1;
    IosCloud& bridge = engine::GameObject::Create("iCloud").AddComponent<IosCloud>();
    bridge.UsePlugin(&plugin);
    ICloudPageModel page;
    page.UseBridge(&bridge);
    page.Setup();
    page.Click("Initialize");
    EXPECT_EQ(page.ValueOf("Status"), C::Red("Error"));
    // Looks for the beginning alone, because the text of the exception follows it.
    EXPECT_NE(page.ValueOf("Last Message").find("FAIL Can't initialize iCloud: "), std::string::npos);
    page.Click("Initialize");
    EXPECT_EQ(page.ValueOf("Status"), C::Green("Ready"));
    int raised = 0;
    bridge.StoreDidChangeAccountChange.Add([&] { ++raised; });
    plugin.Send("OnStoreDidChangeAccountChange");
    RunFrames(1);
    // The failed attempt must not leave a second delivery behind, which would call the handler
    // twice.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(page.ValueOf("Last Message"), C::Yellow("WARN OnStoreDidChangeAccountChange"));
}

TEST_F(CloudDebugPagesTest, TheGoogleDrivePageReturnsToItsFirstItemsOnSignOut)
{
    UsePlatform(CloudPlatform::Android);
    auto drive = std::make_shared<sdk::SimulatedDrive>();
    sdk::SimulatedDriveDevice plugin(drive);
    plugin.signedIn = true;
    GoogleDrive& bridge = engine::GameObject::Create("Korvet - GoogleDrive").AddComponent<GoogleDrive>();
    // One simulated device fills both plugin roles, so it is passed twice.
    bridge.UseDevice(&plugin, &plugin, &store);
    GoogleDrivePageModel page;
    page.UseBridge(&bridge);
    page.Setup();
    // Kept from before the first click, to be compared with the items after signing out.
    const Names first = page.ItemNames();
    EXPECT_EQ(page.ValueOf("Sync"), C::Yellow("Not Synced"));
    page.Click("Initialize and Sign In");
    // Signing in and syncing are answered over several frames; Update then brings the page up to
    // date with the result.
    RunFrames(3);
    page.Update();
    EXPECT_EQ(page.ValueOf("Sync"), C::Green("SYNCED"));
    EXPECT_NE(page.ValueOf("Account Info").find("Logged In: account-1 - Player One"), std::string::npos);
    page.Click("Modify local Data");
    page.Click("Save Data on Drive");
    RunFrames(2);
    // The drive keeps files by account, so the save must appear under the signed-in one, with the
    // text of a single Modify click.
    ASSERT_EQ(drive->Files("account-1").size(), 1u);
    EXPECT_EQ(drive->Files("account-1")[0].content, "test data 1");
    page.Click("Sign Out");
    EXPECT_EQ(page.ItemNames(), first);
    EXPECT_EQ(page.ValueOf("Account Info"), C::Red("Logged Out From Current Account"));
}

TEST_F(CloudDebugPagesTest, TheDoublesKeepRecordsWithoutRevisions)
{
    MockDataCloud cloud;
    EXPECT_TRUE(cloud.IsCloudAvailable());
    cloud.SaveString("a", "x");
    // The second save replaces the first under the same id, so the id is listed once and the later
    // text is loaded, with no Sync or frame in between.
    cloud.SaveString("a", "y");
    EXPECT_EQ(cloud.LoadString("a"), "y");
    EXPECT_EQ(cloud.LoadString("b"), std::nullopt);
    EXPECT_EQ(cloud.GetAllIds(), Names{"a"});
    cloud.DeleteData("a");
    EXPECT_TRUE(cloud.GetAllIds().empty());
    EXPECT_EQ(cloud.Cloud()->GetAccountStatus(), AccountStatus::LoggedIn);
}

} // namespace
} // namespace korvet

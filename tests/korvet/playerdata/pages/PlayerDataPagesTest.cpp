/*
 * Drives the player-data pages of the debug menu the way a user would: a page is opened by type,
 * frames are run, buttons are clicked, and the controls are read back by label. The fixture
 * supplies configuration, cloud and clock, and Show builds the menu on first use. Tests can
 * therefore open a page before or after its module starts and check that it catches up. Labels and
 * values may carry rich-text tags, so they pass through Plain before being compared with bare
 * text.
 */
#include "korvet/playerdata/pages/AttDebugMenu.h"
#include "korvet/playerdata/pages/InventoryDebugMenu.h"
#include "korvet/playerdata/pages/StoreDebugMenu.h"
#include "korvet/playerdata/pages/VipStatusDebugMenu.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/native/Native.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/store/StoreModule.h"
#include "korvet/playerdata/vip/VipStatus.h"
#include "korvet/privacy/att/AttManager.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/PreferenceStore.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <regex>

namespace korvet {
namespace {

// The text without its rich-text tags.
std::string Plain(const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); }

class PagesTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        remote.Initialize(RemoteConfigSystemFake::Values{
            {"InventoryConfig", R"({"InitialItems":[{"ItemId":"item_coin","Count":100}]})"},
            {"StoreConfig", R"({"PriceLists":[{"PriceListId":"shop","Items":[{"ItemId":"x","Count":5,"Price":40}]}]})"},
            {"VipConfig", R"({"Subscriptions":[{"SubscriptionId":"gold","NoAds":true}]})"}});
    }
    // The menu, page registry, service locators and platform are shared by the whole process, so
    // each test has to put them back. The platform is included because one test switches it to
    // Android.
    void TearDown() override
    {
        DebugMenuSystem::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        ServiceLocator<IStore>::ResetForTests();
        ServiceLocator<IRemoteConfigSystem>::ResetForTests();
        Native::SetPlatform(Native::Platform::Desktop);
        LibraryTest::TearDown();
    }
    Inventory& StartInventory()
    {
        // The configuration was filled in by SetUp, so Initialize already grants the 100 coins
        // that the tests count on.
        Inventory& inventory = *Inventory::CreateInstance();
        inventory.Initialize(cloud, time, remote);
        return inventory;
    }
    // Opens the menu on the page of type T.
    template <class T> T& Show()
    {
        // Happens once for each test: the pages are registered before the menu is created, and a
        // frame runs before it is opened. Later calls only switch tabs on the same menu.
        if (!menu) {
            RegisterPlayerDataDebugPages();
            menu = &DebugMenuSystem::Create();
            RunFrames(1);
            menu->OpenMenu();
        }
        const std::vector<DebugMenuPage*> pages = menu->Pages();
        // The tab is found by the page's type, so the tests do not depend on the order in which
        // pages are registered.
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (dynamic_cast<T*>(pages[i])) menu->OnTabSelected(static_cast<int>(i));
        RunFrames(2);
        T* page = menu->FindPage<T>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Lists text and button labels in page order and leaves out other controls, so comparing the
    // list checks order and duplicates together.
    static std::vector<std::string> Labels(const DebugMenuPage& page)
    {
        std::vector<std::string> labels;
        for (Control* control : page.Controls()) {
            if (auto* text = dynamic_cast<TextControl*>(control)) labels.push_back(Plain(text->Label()));
            if (auto* button = dynamic_cast<ButtonControl*>(control); button && button->LabelText)
                labels.push_back(Plain(button->LabelText.Get()->text));
        }
        return labels;
    }
    // Returns the first match or null, which lets tests check that a line is absent as well as
    // present. Only the label is stripped of tags here, so callers apply Plain to the value where
    // it needs it.
    static TextControl* Text(const DebugMenuPage& page, const std::string& label)
    {
        for (Control* control : page.Controls())
            if (auto* text = dynamic_cast<TextControl*>(control); text && Plain(text->Label()) == label) return text;
        return nullptr;
    }
    static ButtonControl* Button(const DebugMenuPage& page, const std::string& label)
    {
        for (Control* control : page.Controls())
            if (auto* button = dynamic_cast<ButtonControl*>(control); button && button->LabelText && Plain(button->LabelText.Get()->text) == label)
                return button;
        return nullptr;
    }

    RemoteConfigSystemFake remote;
    MockDataCloud cloud;
    TimeProviderMock time;
    DebugMenuSystem* menu = nullptr;
};

TEST_F(PagesTest, TheInventoryPageWaitsForTheModuleThenFollowsEveryChange)
{
    InventoryDebugMenu& page = Show<InventoryDebugMenu>();
    ASSERT_NE(Text(page, "Status"), nullptr);
    EXPECT_EQ(Plain(Text(page, "Status")->Value()), "Instance is NULL");
    Inventory& inventory = StartInventory();
    // Nothing tells the page that the module now exists; it has to notice by itself while these
    // frames run.
    RunFrames(30);
    ASSERT_NE(Text(page, "item_coin"), nullptr) << "listed without a further action";
    // No capacity is configured for the coins, so the page shows the largest 32-bit integer as the
    // limit.
    EXPECT_EQ(Text(page, "item_coin")->Value(), "100/2147483647");
    EXPECT_EQ(Text(page, "Status")->Value(), "Items: 1, TempItems: 0");

    Show<StoreDebugMenu>();
    Show<InventoryDebugMenu>();   // shown again: still one subscription
    RunFrames(30);
    // Leaving the page and returning must not subscribe a second time, or each change would be
    // handled twice.
    EXPECT_EQ(inventory.InventoryChanged().Count(), 1u);

    inventory.AddTemporaryItem("boost", 3600, true);
    RunFrames(1);
    ASSERT_NE(Text(page, "boost"), nullptr);
    // The mock clock stands still while frames run, so exactly 3600 seconds remain.
    EXPECT_EQ(Text(page, "boost")->Value(), "01:00:00");
    Button(page, "Clear Inventory")->Click();
    RunFrames(1);
    EXPECT_EQ(Text(page, "item_coin"), nullptr);
}

TEST(InventoryPageSpans, StandardTimeSpanText)
{
    // 26 hours become one day and two hours, with a dot after the day. A fraction is written with
    // seven digits and left out when it is zero.
    const struct {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan::FromSeconds(26 * 3600), "1.02:00:00"},
        {TimeSpan::FromSeconds(-5), "-00:00:05"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
        {TimeSpan{}, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(InventoryDebugMenu::TimeSpanText(c.span), c.text);
}

TEST_F(PagesTest, AStorePurchaseShowsOnTheInventoryPage)
{
    StoreDebugMenu& store = Show<StoreDebugMenu>();
    EXPECT_EQ(Plain(Text(store, "Status")->Value()), "Instance is NULL");
    Inventory& inventory = StartInventory();
    StoreModule& module = *StoreModule::CreateInstance();
    module.Initialize(inventory, remote);
    ServiceLocator<IStore>::SetInstance(&module);
    RunFrames(30);
    EXPECT_EQ(Plain(Text(store, "Status")->Value()), "Assortments NULL PriceLists 1 Coins 100");
    ASSERT_NE(Text(store, "shop"), nullptr);
    EXPECT_EQ(Plain(Text(store, "shop")->Value()), "Items 1");
    ButtonControl* buy = Button(store, "Buy 5 x Price 40");
    ASSERT_NE(buy, nullptr);
    buy->Click();
    buy->Click();
    // Two purchases at 40 bring the coins from 100 to 20, below the price of a third. Each
    // purchase gives 5 of "x", which is the 10 seen on the inventory page at the end.
    buy->Click();   // too few coins for a third
    RunFrames(1);
    EXPECT_EQ(Plain(Text(store, "Status")->Value()), "Assortments NULL PriceLists 1 Coins 20");

    Show<StoreDebugMenu>();   // rebuilt without duplicates
    // The three labels are the status line, the price list and its buy button; a rebuild that kept
    // the old controls would list more.
    EXPECT_EQ(Labels(store).size(), 3u);

    InventoryDebugMenu& page = Show<InventoryDebugMenu>();
    ASSERT_NE(Text(page, "x"), nullptr);
    EXPECT_EQ(Text(page, "x")->Value(), "10/2147483647");
}

TEST_F(PagesTest, TheVipPageIsEmptyUntilTheModuleIsReady)
{
    VipStatusDebugMenu& page = Show<VipStatusDebugMenu>();
    EXPECT_TRUE(page.Controls().empty());
    VipStatus::Instance()->Initialize(&remote, &StartInventory(), nullptr);
    // Switching to another tab and back makes the page build again, this time with the module
    // ready.
    Show<InventoryDebugMenu>();
    Show<VipStatusDebugMenu>();
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"Rebuild Page", "Is Vip", "No Ads", "Double EXP", "Coins Mult",
                                                      "Daily Bonus Status", "Daily Bonus Items:", "Collect Daily Bonus",
                                                      "Subscriptions:", "gold"}));
    EXPECT_EQ(Plain(Text(page, "Is Vip")->Value()), "False");
    EXPECT_EQ(Plain(Text(page, "Coins Mult")->Value()), "1");
    EXPECT_EQ(Text(page, "Daily Bonus Status")->Value(), "Unavailable");
    EXPECT_EQ(Plain(Text(page, "gold")->Value()), "Inactive");
    Button(page, "Rebuild Page")->Click();
    RunFrames(2);
    // The same ten labels as in the list above: a rebuild replaces the controls and does not
    // append to them.
    EXPECT_EQ(Labels(page).size(), 10u);
}

TEST_F(PagesTest, TheAttPageShowsTheDecisionAndForgetsTheInputs)
{
    // Has to be stored before AttManager is initialized; it is what the page later reports as "Is
    // New User: False".
    engine::PreferenceStore::Instance().SetString(CustomEventLib::DataId, "{}");   // a returning user
    AppDeclinationAndroid configuration;
    Inventory& inventory = StartInventory();
    // The inventory was initialized directly by the test, so its ready status is set by hand
    // before AttManager is given it. The item added next is what shows as "InventoryValue: True".
    inventory.SetStatusFromOutside(ModuleStatus::Ready);
    inventory.AddItem("item_no_ads", 1);
    AttManager::CreateInstance()->Initialize(&remote, nullptr, configuration, nullptr, &inventory);
    ASSERT_TRUE(AttManagerDependencyHandler::CachedData());

    AttDebugMenu& page = Show<AttDebugMenu>();
    ASSERT_EQ(page.Controls().size(), 2u);
    const std::string info = Plain(AttDebugMenu::GetInfo());
    EXPECT_NE(info.find("AndroidAttProvider (AndroidAttProvider)"), std::string::npos) << info;
    EXPECT_NE(info.find("Status: Disabled"), std::string::npos) << info;
    EXPECT_NE(info.find("InventoryValue: True"), std::string::npos) << info;
    EXPECT_NE(info.find("Does Need To Show Att: False"), std::string::npos) << info;
    EXPECT_NE(info.find("Is New User: False"), std::string::npos) << info;

    Button(page, "Delete Cached Data")->Click();
    EXPECT_FALSE(AttManagerDependencyHandler::CachedData());
    EXPECT_NE(Plain(AttDebugMenu::GetInfo()).find("Cached Data: Empty"), std::string::npos);
}

TEST_F(PagesTest, OnAndroidTheAttPageHoldsOneLine)
{
    // Set before the page is first shown, because the page's contents depend on the platform.
    Native::SetPlatform(Native::Platform::Android);
    AttDebugMenu& page = Show<AttDebugMenu>();
    EXPECT_EQ(Labels(page), std::vector<std::string>{"ATT not supported on Android"});
}


TEST_F(PagesTest, TheInventoryPageSetsTheModulesUp)
{
    // Only the configuration is registered and no inventory is created by the test, so the
    // instance checked below must come from the page's button.
    ServiceLocator<IRemoteConfigSystem>::SetInstance(&remote);
    InventoryDebugMenu& page = Show<InventoryDebugMenu>();
    Button(page, "Initialize")->Click();
    RunFrames(30);
    ASSERT_NE(Inventory::Instance(), nullptr);
    ASSERT_NE(Text(page, "item_coin"), nullptr) << "the configuration's initial coins are listed";
    EXPECT_EQ(Text(page, "item_coin")->Value(), "100/2147483647");
}

} // namespace
} // namespace korvet

/*
 * Exercises the debug menu from page discovery to single controls, with frames pumped by hand.
 * Page classes go into a registry, the menu turns them into pages and tabs on creation, and a test
 * then opens it by version taps, the D key, a swipe or a direct call. Whether the device counts as
 * a debug device decides which of these ways work and which tabs are shown. Much of the state is
 * static, so the fixture clears it around each test, and pages and the swipe source must be
 * registered before the menu is created.
 */
#include "korvet/debugmenu/DebugMenuSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/testing/FramePump.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "korvet/debugmenu/DebugMenu.h"
#include "korvet/debugmenu/DebugMenuAccess.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuTab.h"
#include "korvet/debugmenu/ExternalPage.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <gtest/gtest.h>

namespace {

using korvet::DebugMenuPage;
using korvet::DebugMenuPageRegistry;
using korvet::DebugMenuSystem;
using Titles = std::vector<std::string>;

// Keeps the default for production, so its tab is missing when the menu opens on a device that is
// not a debug device.
class MainPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Main"; }
};

// Counts its builds and its button clicks, so tests can tell when the page was built and whether
// an action ran.
class InfoPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Info"; }
    // Makes this the one tab that the version taps reveal on an ordinary device.
    bool IsAvailableInProduction() const override { return true; }
    int builds = 0;

protected:
    void BuildPage() override
    {
        ++builds;
        AddButton("Log Token", [this] { ++tokenLogs; }, "LogToken");
    }

public:
    int tokenLogs = 0;
};

class SolitaireDebugPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Solitaire"; }
};

class StatusBarDebugPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "StatusBar"; }
};

class IosDataCloudDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "iCloud"; }
    // Refuses its own creation: the class is registered, yet the menu must make neither a page nor
    // a tab for it.
    bool ShouldCreatePage() const override { return false; }
};

class LaterPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Later"; }
};

// A page whose items the control tests drive.
class ControlsPage : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Controls"; }
};

class DebugMenuTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        engine::testing::ResetEngine();
        engine::Keyboard::ResetForTests();
        engine::Keyboard::Install();
        engine::EventSystem::ResetForTests();
        DebugMenuSystem::ResetForTests();
        korvet::DebugMenu::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        korvet::DebugMenuRemoteConfig::ResetForTests();
        // An empty function clears the opener, so no menu from an earlier test can answer a tap.
        korvet::DebugMenuAccess::SetProductionSecurityOpener({});
        sdk::CrashReporting::ResetForTests();
    }

    // The library's two pages and the menu, after its first frame.
    DebugMenuSystem& MenuWithLibraryPages()
    {
        // Registered ahead of MainPage although its tab comes second, so tab order cannot simply
        // follow registration.
        DebugMenuPageRegistry::Register<InfoPage>("InfoPage");
        DebugMenuPageRegistry::Register<MainPage>("MainPage");
        DebugMenuSystem& menu = DebugMenuSystem::Create();
        pump.Run(1);
        return menu;
    }

    // Gives the key down and the key up a frame each, so the menu sees one whole press and the
    // next call starts from a released key.
    void PressD()
    {
        engine::Keyboard::InjectKeyDown(engine::Key::D);
        pump.Run(1);
        engine::Keyboard::InjectKeyUp(engine::Key::D);
        pump.Run(1);
    }

    engine::testing::FramePump pump;
};

TEST_F(DebugMenuTest, VersionTapsOpenTheMenuByDeviceKind)
{
    struct Case {
        const char* name;
        bool debugDevice;
        bool debugDisabled;
        // The number of the tap that must open the menu. With 21, the first 20 taps leave it
        // closed; with 1, the loop of closed taps does not run at all.
        int openingTap;
        Titles tabs;
    };
    // The third row needs as many taps as an ordinary device, but once open it shows the debug
    // tabs, because opening clears the switched-off flag.
    const Case cases[] = {
        {"not a debug device", false, false, 21, {"Info"}},
        {"a debug device", true, false, 1, {"Main", "Info"}},
        {"a debug device switched off", true, true, 21, {"Main", "Info"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so without this the stored flag and the tap count
        // of one row would reach the next.
        Reset();
        korvet::DebugMenuRemoteConfig::SetDebugDevice(c.debugDevice);
        if (c.debugDisabled) engine::PreferenceStore::Instance().SetInt("DEBUG_DISABLED", 1);
        DebugMenuSystem& menu = MenuWithLibraryPages();
        for (int tap = 1; tap < c.openingTap; ++tap) {
            korvet::DebugMenuAccess::OpenMenuWithProductionSecurity();
            ASSERT_FALSE(menu.IsOpened()) << "tap " << tap;
        }
        korvet::DebugMenuAccess::OpenMenuWithProductionSecurity();
        EXPECT_TRUE(menu.IsOpened());
        EXPECT_EQ(menu.ShownTabTitles(), c.tabs);
        // Opening stores 0 even where the key was never written, as in the first two rows. The
        // default of -1 keeps a missing key from reading as 0.
        EXPECT_TRUE(engine::PreferenceStore::Instance().HasKey("DEBUG_DISABLED"));
        EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("DEBUG_DISABLED", -1), 0);
        menu.CloseMenu();
        // The count is not started again by closing: in the 21-tap rows a single further tap is
        // enough.
        korvet::DebugMenuAccess::OpenMenuWithProductionSecurity();
        EXPECT_TRUE(menu.IsOpened()) << "every tap after the opening one opens again";
    }
}

TEST_F(DebugMenuTest, TheAccessPointForgetsTheMenuWhenItGoes)
{
    DebugMenuSystem& menu = MenuWithLibraryPages();
    // Read first and compared by difference, so taps left over from earlier tests do not matter.
    const int before = korvet::DebugMenuAccess::UnansweredTaps();
    korvet::DebugMenuAccess::OpenMenuWithProductionSecurity();
    EXPECT_EQ(menu.OpenAttempts(), 1);
    EXPECT_EQ(korvet::DebugMenuAccess::UnansweredTaps(), before);
    // With the menu gone the next tap finds nobody to open, and is counted as unanswered instead
    // of reaching a dead object.
    engine::Destroy(&menu.GetGameObject());
    pump.Run(1);
    korvet::DebugMenuAccess::OpenMenuWithProductionSecurity();
    EXPECT_EQ(korvet::DebugMenuAccess::UnansweredTaps(), before + 1);
}

TEST_F(DebugMenuTest, DiscoveryCreatesEachPageOnceInTheLibraryOrder)
{
    // Together with the two pages added by MenuWithLibraryPages, the classes are registered in
    // exactly the reverse of the expected tab order, so a menu that kept registration order would
    // fail.
    DebugMenuPageRegistry::Register<LaterPage>("LaterPage");
    DebugMenuPageRegistry::Register<StatusBarDebugPage>("StatusBarDebugPage");
    DebugMenuPageRegistry::Register<korvet::ExternalPage>("ExternalPage");
    DebugMenuPageRegistry::Register<IosDataCloudDebugMenu>("IosDataCloudDebugMenu");
    DebugMenuPageRegistry::Register<SolitaireDebugPage>("SolitaireDebugPage");
    DebugMenuSystem& menu = MenuWithLibraryPages();
    menu.OpenMenu();

    EXPECT_EQ(menu.ShownTabTitles(), (Titles{"Main", "Info", "Solitaire", "StatusBar", "Later"}));
    const auto tabs = menu.Tabs();
    // Seven classes are registered and two give no page, so the five tabs must be numbered 0 to 4
    // without holes where the dropped ones stood.
    for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_EQ(tabs[i]->tabIndex, static_cast<int>(i)) << "no gaps";
    EXPECT_EQ(menu.FindPage<korvet::ExternalPage>(), nullptr) << "a discovered external page is dropped";
    EXPECT_EQ(menu.FindPage<IosDataCloudDebugMenu>(), nullptr);
    EXPECT_EQ(menu.SelectedPageIndex(), 0);
    EXPECT_EQ(menu.Title->text, "Main");

    // External pages are not unique by class or title: two calls with the same title give two
    // pages and two tabs. CreatePage below behaves the other way and hands back the existing page.
    korvet::ExternalPage* first = menu.CreateExternalPage("Console");
    korvet::ExternalPage* second = menu.CreateExternalPage("Console");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(menu.ShownTabTitles(), (Titles{"Main", "Info", "Solitaire", "StatusBar", "Later", "Console", "Console"}));
    EXPECT_EQ(menu.CreatePage<SolitaireDebugPage>("SolitaireDebugPage"), menu.FindPage<SolitaireDebugPage>())
        << "a page class already there is returned, not made again";
}

TEST_F(DebugMenuTest, SelectingATabShowsOnlyItsPageAndReselectionKeepsIt)
{
    DebugMenuPageRegistry::Register<SolitaireDebugPage>("SolitaireDebugPage");
    DebugMenuSystem& menu = MenuWithLibraryPages();
    menu.OpenMenu();
    auto* info = menu.FindPage<InfoPage>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->builds, 0) << "a page builds when it is first shown";

    menu.SwitchTabs();
    EXPECT_TRUE(menu.TabsContent->ActiveSelf());
    // Goes through the tab's toggle rather than OnTabSelected, so the link from toggle to
    // selection is covered too.
    menu.Tabs()[1]->Toggle->SetIsOn(true);   // the user taps the Info tab
    // The build count is checked only after this frame, since a page is built once it is shown.
    pump.Run(1);
    EXPECT_EQ(menu.SelectedPageIndex(), 1);
    EXPECT_EQ(menu.Title->text, "Info");
    EXPECT_FALSE(menu.TabsContent->ActiveSelf()) << "the tab list hides after a selection";
    EXPECT_TRUE(info->GetGameObject().ActiveSelf());
    EXPECT_FALSE(menu.Pages()[0]->GetGameObject().ActiveSelf());
    EXPECT_EQ(info->builds, 1);

    // A tap flips the toggle off, and the menu has to switch it on again, or no tab would be
    // marked while its page is still shown.
    menu.Tabs()[1]->Toggle->SetIsOn(false);  // tapping the selected tab again
    EXPECT_EQ(menu.SelectedPageIndex(), 1);
    EXPECT_TRUE(menu.Tabs()[1]->Toggle->IsOn());
    EXPECT_FALSE(menu.Tabs()[0]->Toggle->IsOn());
    // Selecting the page already shown must not build it again, which would add its button twice.
    menu.OnTabSelected(1);
    pump.Run(1);
    EXPECT_EQ(info->builds, 1) << "built once";
}

TEST_F(DebugMenuTest, TheDKeyTogglesTheMenuOnDebugDevicesOutsideTextFields)
{
    DebugMenuSystem& menu = MenuWithLibraryPages();
    PressD();
    EXPECT_FALSE(menu.IsOpened()) << "not a debug device";

    // The flag changes after the menu was created, so both the key check and the tab list have to
    // read it when they are used, not once at start.
    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    PressD();
    EXPECT_TRUE(menu.IsOpened());
    EXPECT_EQ(menu.ShownTabTitles(), (Titles{"Main", "Info"}));

    // What blocks the key is the selected object having an input field; clearing the selection
    // below makes D work again.
    engine::GameObject& field = engine::GameObject::Create("Field");
    field.AddComponent<engine::InputField>();
    engine::EventSystem::Instance().SetSelectedGameObject(&field);
    PressD();
    EXPECT_TRUE(menu.IsOpened()) << "a D typed into a text field stays text";
    engine::EventSystem::Instance().SetSelectedGameObject(nullptr);
    PressD();
    EXPECT_FALSE(menu.IsOpened());
}

TEST_F(DebugMenuTest, SwipesOpenAndCloseOnlyOnDebugDevices)
{
    korvet::DebugMenu::SwipeHandler handler;
    int unsubscribed = 0;
    // The menu passes its handler to the source and gets back a function that ends the
    // subscription. The source is set before the menu is created, and the test keeps the handler
    // so it can play the swipes itself.
    korvet::DebugMenu::SetSwipeSource([&](korvet::DebugMenu::SwipeHandler h) {
        handler = std::move(h);
        return [&] { ++unsubscribed; };
    });
    DebugMenuSystem& menu = MenuWithLibraryPages();
    ASSERT_TRUE(handler);
    using korvet::SwipeDirection;
    handler(SwipeDirection::Down);
    EXPECT_FALSE(menu.IsOpened());

    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    // The steps form one sequence, each starting from the state the previous one left. Only Down
    // opens and only Up closes; Left and Right change nothing in either state.
    const struct {
        SwipeDirection direction;
        bool openBefore;
        bool openAfter;
    } steps[] = {
        {SwipeDirection::Left, false, false}, {SwipeDirection::Right, false, false}, {SwipeDirection::Down, false, true},
        {SwipeDirection::Left, true, true},   {SwipeDirection::Right, true, true},   {SwipeDirection::Up, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.direction));
        // Stops the test at a wrong starting state, since the later steps would then mean nothing.
        ASSERT_EQ(menu.IsOpened(), step.openBefore);
        handler(step.direction);
        EXPECT_EQ(menu.IsOpened(), step.openAfter);
    }
    engine::Destroy(&menu.GetGameObject());
    pump.Run(1);
    EXPECT_EQ(unsubscribed, 1) << "the swipe subscription goes with the menu";
}

TEST_F(DebugMenuTest, AButtonClickLeavesItsBreadcrumbFirst)
{
    DebugMenuSystem& menu = MenuWithLibraryPages();
    menu.OpenMenu();
    menu.OnTabSelected(1);
    // The page builds in this frame; before it there is no button to find.
    pump.Run(1);
    auto* info = menu.FindPage<InfoPage>();
    ASSERT_EQ(info->Controls().size(), 1u);
    // Controls are held by their base type, so the cast also proves that AddButton made a button.
    auto* button = dynamic_cast<korvet::ButtonControl*>(info->Controls()[0]);
    ASSERT_NE(button, nullptr);
    button->Click();
    EXPECT_EQ(info->tokenLogs, 1);
    const auto crumbs = sdk::CrashReporting::Breadcrumbs();
    ASSERT_FALSE(crumbs.empty());
    // The breadcrumb joins the page, the button label and the caller name given as the last
    // argument of AddButton.
    EXPECT_EQ(crumbs.back(), "InfoPage->[Log Token] caller `LogToken()`");
    // A null action is allowed: the breadcrumb is still written, with an empty caller name, and
    // the "Ignored" argument does not appear in it.
    info->LogAndInvokeAction("Nothing", nullptr, "Ignored");
    EXPECT_EQ(sdk::CrashReporting::Breadcrumbs().back(), "InfoPage->[Nothing] caller `()`");
}

TEST_F(DebugMenuTest, ControlsRefreshAndReportAsTheyShould)
{
    DebugMenuPageRegistry::Register<ControlsPage>("ControlsPage");
    DebugMenuSystem& menu = MenuWithLibraryPages();
    menu.OpenMenu();
    auto* page = menu.FindPage<ControlsPage>();
    ASSERT_NE(page, nullptr);
    // Main has index 0 and Info 1, so the page registered here comes third.
    menu.OnTabSelected(2);

    int repeats = 0;
    auto& repeat = page->AddRepeatButton("AutoPlay", [&] { ++repeats; });
    std::vector<bool> toggled;
    auto& toggle = page->AddToggle("Profiler", true, [&](bool on) { toggled.push_back(on); });
    // Counts the getter's calls and supplies its value, so the shown text reveals whether the
    // latest read was used.
    int reads = 0;
    auto& text = page->AddText("Count", [&] { return std::to_string(++reads); });
    auto& lamp = page->AddState("Modules State:", [] { return engine::Color{0.0f, 1.0f, 0.0f, 1.0f}; });
    // These checks stand before any frame has run, the only moment at which the two kinds of
    // getter differ.
    EXPECT_EQ(lamp.LampColor(), (engine::Color{0.0f, 1.0f, 0.0f, 1.0f})) << "a lamp getter applies at once";
    EXPECT_EQ(text.Value(), "") << "a text getter fills at the next frame";
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(toggled.empty()) << "the initial value is not reported";

    repeat.Press();
    pump.Run(5);
    repeat.Release();
    // Two more frames after the release must add nothing, so the total stays at 5.
    pump.Run(2);
    EXPECT_EQ(repeats, 5) << "held five frames, run five times";
    EXPECT_EQ(text.Value(), std::to_string(reads));
    // A later change is reported once with the new value, unlike the initial one.
    toggle.SetIsOn(false);
    EXPECT_EQ(toggled, std::vector<bool>{false});

    page->RemoveItem(&text);
    // Removing the same item again must have no effect: four controls less one leaves three.
    page->RemoveItem(&text);
    EXPECT_EQ(page->Controls().size(), 3u);
    page->ClearPage();
    EXPECT_TRUE(page->Controls().empty());
}

} // namespace

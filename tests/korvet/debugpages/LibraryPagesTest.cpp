/*
 * Checks the library's own debug pages: status texts, version text, stored switches and the frame
 * rate display. Some tests call static page functions on an initializer whose module list is
 * filled by hand. Others go through ShownPage, which registers the pages, opens the menu and
 * selects one so that its controls exist. Those static functions look up the initializer
 * themselves, so the fixture resets it, the menu, the registry and the device flags around each
 * test.
 */
#include "korvet/debugpages/LibraryPages.h"

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugConsole.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/debugmenu/FpsDebugger.h"
#include "korvet/debugpages/LibraryDebugPages.h"
#include "tests/korvet/support/LibraryTest.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using C = DebugColorHelper;
using Module = KorvetInitializer::ModuleInfo;

class LibraryPagesTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so Reset runs inside its lifetime on both
        // sides.
        LibraryTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        Reset();
        LibraryTest::TearDown();
    }
    static void Reset()
    {
        DebugMenuSystem::ResetForTests();
        KorvetInitializer::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        DebugMenuRemoteConfig::ResetForTests();
    }

    KorvetInitializer& Initializer()
    {
        engine::GameObject& object = engine::GameObject::Create("Korvet");
        return object.AddComponent<KorvetInitializer>(false);
    }

    // The list takes ownership of the entry; after the move the local pointer is empty.
    static void AddModule(KorvetInitializer& initializer, const std::string& name, ModuleStatus status)
    {
        auto entry = std::make_unique<Module>();
        entry->Name = name;
        entry->SetInitializingStatus(status);
        initializer.Modules.Put(std::move(entry));
    }

    template <class Page> Page& ShownPage()
    {
        RegisterLibraryDebugPages();
        DebugMenuSystem& menu = DebugMenuSystem::Create();
        // The first frame lets the menu make its pages; the second, after the selection, lets the
        // chosen page build its controls.
        RunFrames(1);
        menu.OpenMenu();
        const auto pages = menu.Pages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // The position in Pages is also the tab index that OnTabSelected expects.
            if (dynamic_cast<Page*>(pages[i])) menu.OnTabSelected(static_cast<int>(i));
        }
        RunFrames(1);
        Page* page = menu.FindPage<Page>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
};

TEST_F(LibraryPagesTest, TheMainPageStatusFollowsTheInitializer)
{
    EXPECT_EQ(MainPage::GetKorvetStatus(), C::Yellow("Instance is NULL"));
    KorvetInitializer& initializer = Initializer();
    EXPECT_EQ(MainPage::GetKorvetStatus(), C::Yellow("Modules haven't been Collected yet"));
    // The yellow status sits inside a gray tag that also covers the two newlines.
    EXPECT_EQ(MainPage::GetKorvetStatusWithModules(), C::Gray("Status: " + C::Yellow("Modules haven't been Collected yet") + "\n\n"))
        << "no module lines before collection";

    struct Case {
        const char* name;
        std::vector<ModuleStatus> statuses;
        std::string expected;
    };
    using S = ModuleStatus;
    // A status text appears once a module has got beyond waiting or disabled. The parts then
    // follow a fixed order rather than the list order: in the second row the error comes first
    // although a ready module precedes it. The separating space lies inside the tag of the later
    // part.
    const Case cases[] = {
        {"waiting and disabled only", {S::WaitingInitialization, S::Disabled, S::Disabled},
         C::Yellow("Modules haven't been Initialized yet")},
        {"two ready, one error", {S::Ready, S::Error, S::Ready}, C::Red("Error 1") + C::Green(" Ready 2")},
        {"every kind", {S::Initializing, S::Warning, S::Disabled, S::WaitingInitialization, S::Error, S::Ready},
         C::Red("Error 1") + C::Cyan(" Initializing 1") + C::White(" Disabled 1") + C::Yellow(" Warning 1") +
             C::Green(" Ready 1") + C::Yellow(" Waiting 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row with an empty list, otherwise the modules of earlier rows would be
        // counted too.
        initializer.Modules = KorvetInitializer::ModuleList{};
        initializer.ModulesCollected = true;
        for (std::size_t i = 0; i < c.statuses.size(); ++i) AddModule(initializer, "M" + std::to_string(i), c.statuses[i]);
        EXPECT_EQ(MainPage::GetKorvetStatus(), c.expected);
    }
    // Relies on the modules left by the last row, where index 4 is the one with the error.
    EXPECT_NE(MainPage::GetKorvetStatusWithModules().find("M4 - " + C::Red("Error") + C::White("")), std::string::npos);
}

TEST_F(LibraryPagesTest, InitializeKorvetActsOnlyBeforeTheLibraryStarted)
{
    EXPECT_FALSE(MainPage::InitializeKorvet()) << "no initializer";
    KorvetInitializer& initializer = Initializer();
    // Marking the modules as collected is what makes the library count as started for the call
    // below.
    initializer.ModulesCollected = true;
    AddModule(initializer, "EventManager", ModuleStatus::Ready);
    // Created before the call, so that the line it logs is captured.
    testing::LogLines log;
    EXPECT_FALSE(MainPage::InitializeKorvet());
    EXPECT_TRUE(log.Contains("already started"));
    // Stops here on an empty list, since the next line reads its first entry.
    ASSERT_EQ(initializer.Modules.Size(), 1u) << "the list start-up walks is left alone";
    EXPECT_EQ(initializer.Modules.Entries()[0]->Name, "EventManager");
}

TEST_F(LibraryPagesTest, TheVersionTextCarriesPlatformBuildAndOptions)
{
    struct Case {
        char sign;
        std::vector<BuildOption> options;
        std::string expected;
    };
    // The text is the platform sign, the version, the build number and one suffix per option, as
    // in "i.1.4.2-b.57-dm-l" for two options. With no options nothing follows the build number.
    const Case cases[] = {
        {'u', {}, "u.1.4.2-b.57"},
        {'a', {}, "a.1.4.2-b.57"},
        {'a', {BuildOption::DebugMenu}, "a.1.4.2-b.57-dm"},
        {'a', {BuildOption::Logs}, "a.1.4.2-b.57-l"},
        {'a', {BuildOption::WithoutAds}, "a.1.4.2-b.57-wa"},
        {'a', {BuildOption::DoNotFetchRemoteConfig}, "a.1.4.2-b.57-dnfrc"},
        {'i', {BuildOption::DebugMenu, BuildOption::Logs}, "i.1.4.2-b.57-dm-l"},
    };
    for (const Case& c : cases) EXPECT_EQ(DebugAppVersion::VersionText(c.sign, "1.4.2", 57, c.options), c.expected);
    // A value that is no known option throws instead of yielding a text without its suffix.
    EXPECT_THROW(DebugAppVersion::VersionText('a', "1", 1, {static_cast<BuildOption>(9)}), std::out_of_range);
}

TEST_F(LibraryPagesTest, DisableDebugOnThenOffLeavesZeroStored)
{
    auto& page = ShownPage<DebugDeviceDebugMenuPage>();
    ToggleControl* toggle = nullptr;
    for (Control* control : page.Controls()) {
        // Finds the switch by its type, so the test does not depend on where it stands on the
        // page.
        if (auto* t = dynamic_cast<ToggleControl*>(control)) toggle = t;
    }
    ASSERT_NE(toggle, nullptr);
    toggle->SetIsOn(true);
    // The default of -1 tells a stored value from a missing key, here and after switching off,
    // where 0 must be written rather than the key removed.
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("DEBUG_DISABLED", -1), 1);
    EXPECT_TRUE(DebugMenuRemoteConfig::IsDebugDisabled());
    toggle->SetIsOn(false);
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("DEBUG_DISABLED", -1), 0);
}

TEST_F(LibraryPagesTest, TheInfoPageShowsNoneWithoutATokenModuleAndIsTheProductionPage)
{
    EXPECT_EQ(InfoPage::InstanceToken(), "None");
    auto& page = ShownPage<InfoPage>();
    EXPECT_TRUE(page.IsAvailableInProduction());
    bool tokenLine = false;
    // Text getters fill their value on a frame, so one more is run before the texts are read.
    RunFrames(1);
    for (Control* control : page.Controls()) {
        // The pointer is tested before Value is called, because other kinds of control make the
        // cast give null.
        if (auto* text = dynamic_cast<TextControl*>(control); text && text->Value().find("Firebase Token ID") != std::string::npos) {
            tokenLine = text->Value().find("None") != std::string::npos;
        }
    }
    EXPECT_TRUE(tokenLine);
    // Without a console instance to supply its own warning colour, the static default is used.
    EXPECT_EQ(InfoPage::ModulesStateColor(), DebugConsole::DefaultWarningColor) << "no initializer, no console";
}

TEST_F(LibraryPagesTest, TheFrameRateSkipsAnEmptyFrame)
{
    engine::GameObject& object = engine::GameObject::Create("Fps");
    FpsDebugger& fps = object.AddComponent<FpsDebugger>();
    // A frame of zero length has no rate, as it would mean dividing by zero, so it changes neither
    // the rate nor the frame count.
    fps.Sample(0.0f);
    EXPECT_EQ(fps.currentFps, 0.0f);
    EXPECT_EQ(fps.frameAccumulator, 0);
    // Four frames of 0.25 seconds make one second: 1 / 0.25 gives a current rate of 4, and 4
    // frames in 1 second give the same average.
    for (int i = 0; i < 4; ++i) fps.Sample(0.25f);
    EXPECT_FLOAT_EQ(fps.currentFps, 4.0f);
    EXPECT_FLOAT_EQ(fps.averageFps, 4.0f);
    // A rate of zero shows as an empty text, and other rates are rounded to whole numbers, so 59.6
    // becomes 60.
    EXPECT_EQ(FpsDebugger::FormatRate(0.0f), "");
    EXPECT_EQ(FpsDebugger::FormatRate(59.6f), "60");
}

} // namespace
} // namespace korvet

/*
 * Opens debug menu pages in a running menu and compares what they show with the modules behind
 * them. The fixture's Show registers one page type, creates the menu, opens its first tab and runs
 * frames; the tests then change a module or press a control and read the page's texts again. Menu,
 * page registry, popup service, country code and consent flags are static state shared by the
 * whole program, so the fixture resets them around each test. A page may catch up with its module
 * only on a later frame, which is why RunFrames stands between many changes and their checks.
 */
#include "korvet/debugpages/ModulePages.h"
#include "korvet/debugpages/NativePages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/localization/Localization.h"
#include "korvet/localization/LocalizationLoader.h"
#include "korvet/native/INativePopups.h"
#include "korvet/native/Native.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/customevents/ICustomEventLib.h"
#include "korvet/privacy/ConsentUtilities.h"
#include "korvet/statistics/Statistics.h"
#include "korvet/utilities/safearea/SafeAreaTool.h"
#include "tests/korvet/support/LibraryTest.h"

#include "ResourceRoots.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvet {
namespace {

using C = DebugColorHelper;

// Stores the button action of each notice instead of running it, so a test can press the buttons
// later, in any order and more than once. Questions are dropped.
class KeptNotices : public INativePopups {
public:
    void Notify(const std::string&, const std::string&, const std::string&, NativeAction onButton) override
    {
        actions.push_back(std::move(onButton));
    }
    void Question(const std::string&, const std::string&, const std::string&, NativeAction, const std::string&,
                  NativeAction) override {}
    std::vector<NativeAction> actions;
};

// Gives each test an empty registry and no menu. The base SetUp runs first and the base TearDown
// last, so the resets here happen while the library environment exists.
class ModulePagesTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        DebugMenuSystem::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        ConsentUtilities::ResetForTests();
    }
    void TearDown() override
    {
        // The locator holds the address of a KeptNotices that is a local of the test body and is
        // gone by now, so the slot must be emptied before anything else asks for it.
        ServiceLocator<INativePopups>::SetInstance(nullptr);
        Native::SetCountryCodeSetting(std::nullopt);
        ConsentUtilities::ResetForTests();
        DebugMenuSystem::ResetForTests();
        DebugMenuPageRegistry::ResetForTests();
        LibraryTest::TearDown();
    }
    // The page, shown in a menu of its own, after its first frame.
    template <class Page> Page& Show(const std::string& className)
    {
        // The page type has to be registered before the menu is created. Tab 0 is this page
        // because SetUp emptied the registry and a test calls Show once.
        DebugMenuPageRegistry::Register<Page>(className);
        DebugMenuSystem& menu = DebugMenuSystem::Create();
        RunFrames(1);
        menu.OpenMenu();
        menu.OnTabSelected(0);
        RunFrames(2);
        return *menu.FindPage<Page>();
    }
    template <class T> static std::vector<T*> Items(const DebugMenuPage& page)
    {
        // Keeps the order of Controls(), so index 0 is the first control of the wanted type. The
        // pointers are borrowed from the page and must not be deleted.
        std::vector<T*> found;
        for (Control* control : page.Controls()) {
            if (T* typed = dynamic_cast<T*>(control)) found.push_back(typed);
        }
        return found;
    }
    // Returns the first text control with exactly this label, or null when there is none; tests
    // assert on the result before they read its value.
    static TextControl* Text(const DebugMenuPage& page, const std::string& label)
    {
        for (TextControl* text : Items<TextControl>(page)) {
            if (text->Label() == label) return text;
        }
        return nullptr;
    }
};

// The sums show how answers are told apart: notice k adds 10 to the power k - 1, so one answer
// from each of the five gives 11111 in any order. Counting alone would accept a notice that
// answers twice while another stays silent.
TEST_F(ModulePagesTest, FiveNoticesMustEachAnswerOnce)
{
    KeptNotices native;
    ServiceLocator<INativePopups>::SetInstance(&native);
    auto& page = Show<NativePopupsDebugMenu>("NativePopupsDebugMenu");
    EXPECT_EQ(page.GetTest5ResponsesStatus(), "Not Started");

    struct Case {
        const char* name;
        std::vector<int> presses;   // notice numbers, 1 to 5
        std::string status;
    };
    // For presses 1, 1, 2, 3, 5 the sum is 1 + 1 + 10 + 100 + 10000 = 10112. Five answers have
    // arrived, but the sum is not 11111, so the status is FAIL.
    const std::string fail = C::Gray("<b>" + C::Red("FAIL") + "</b>\nSum <b>" + C::White("10112") + "</b>");
    // The last case stops after four answers, 10 + 1000 + 1 + 10000 = 11011, and must still read
    // as in progress, with count and sum, rather than as a failure.
    const Case cases[] = {
        {"every notice once, in any order", {3, 5, 1, 4, 2}, "<b>" + C::Green("SUCCESS") + "</b>"},
        {"the first twice, one missing", {1, 1, 2, 3, 5}, fail},
        {"four of five", {2, 4, 1, 5}, C::Gray("Responses <b>" + C::White("4") + "</b> / 5\nSum <b>" + C::White("11011") + "</b>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the five new actions would follow the old ones, and the indices below would
        // press buttons of the previous case. Test5Notices must likewise restart its own count and
        // sum, as each case expects figures from zero.
        native.actions.clear();
        page.Test5Notices();
        ASSERT_EQ(native.actions.size(), 5u);
        // Notice numbers start at 1, the stored actions at 0.
        for (int k : c.presses) native.actions[static_cast<std::size_t>(k - 1)]();
        EXPECT_EQ(page.GetTest5ResponsesStatus(), c.status);
    }
    // The last case ends with a press on notice 5, so that answer is the one left on the page.
    EXPECT_EQ(page.Response(), std::optional<std::string>("Notify 5 OK"));
}

TEST_F(ModulePagesTest, TheConsentPageWaitsForTheModuleAndFollowsIt)
{
    // The country is set before the module initializes, because the flags checked below depend on
    // it.
    Native::SetCountryCodeSetting(std::string("FR"));
    auto& page = Show<ConsentDebugMenu>("ConsentDebugMenu");
    EXPECT_TRUE(page.Controls().empty()) << "empty until the consent module is Ready";
    ConsentManager* consent = ConsentManager::CreateInstance();
    consent->Initialize();
    consent->AcceptTerms();
    RunFrames(2);
    ASSERT_NE(Text(page, "Are Terms Accepted"), nullptr);
    EXPECT_EQ(Text(page, "Are Terms Accepted")->Value(), "True");
    EXPECT_EQ(Text(page, "Is European")->Value(), "True");
    EXPECT_EQ(ConsentDebugMenu::ProviderFlags(),
              "AcceptConsentAfterTerms, DeclineTermsAfterConsentRemoval, RemoveConsentAfterTermsDeclined");
    // Buttons have no lookup helper, so the one to press is found by its visible label. A renamed
    // label would press nothing and show up as a failure of the check after the next frame.
    for (ButtonControl* button : Items<ButtonControl>(page)) {
        if (button->LabelText->text == "Withdraw Consent") button->Click();
    }
    RunFrames(1);
    EXPECT_EQ(Text(page, "Are Terms Accepted")->Value(), "False") << "a European withdrawal declines the terms";

    // Initializing the same module again with another country must replace the European flags, not
    // add to them. ProviderFlags is static, so no frame is needed for the page to catch up.
    Native::SetCountryCodeSetting(std::string("US"));
    consent->Initialize();
    EXPECT_EQ(ConsentDebugMenu::ProviderFlags(), "AutoAcceptTerms, AutoAcceptConsent");
}

TEST_F(ModulePagesTest, ALanguageButtonWithTestModeOffReloadsTwiceAndThePageLetsGoWhenDestroyed)
{
    // Uses the resource folder of the source tree, so the page runs on the real string tables.
    engine::Resources::SetRoots({KV_SOURCE_RESOURCES_DIR});
    Localization* localization = Localization::CreateInstance();
    localization->Initialize(std::make_shared<LocalizationLoaderResources>(std::vector<std::string>{"Localization/Default"}),
                             true, engine::SystemLanguage::English, false);
    ASSERT_TRUE(localization->Ready());
    auto& page = Show<LocalizationDebugMenu>("LocalizationDebugMenu");
    RunFrames(1);
    // This count is the baseline: one refresh for building the page, then two for the button
    // press, which makes the 3 expected below.
    ASSERT_EQ(page.Refreshes(), 1);
    ASSERT_FALSE(localization->TestModeEnable());
    for (ButtonControl* button : Items<ButtonControl>(page)) {
        if (button->LabelText->text == "Test " + C::CyanDark("German")) button->Click();
    }
    EXPECT_EQ(page.Refreshes(), 3) << "once for the language, once more when the toggle turns test mode on";
    EXPECT_EQ(localization->CurrentLanguage, engine::SystemLanguage::German);
    EXPECT_NE(LocalizationDebugMenu::GetStatus().find("German"), std::string::npos);

    // The frame after Destroy lets the destruction take effect. The two calls that follow have no
    // check of their own: a page still subscribed would be called after its end.
    engine::Destroy(&page.GetGameObject());
    RunFrames(1);
    localization->SetTestLanguage(engine::SystemLanguage::French, true);   // no call into the destroyed page
    localization->SetTestMode(false);
}

TEST_F(ModulePagesTest, ToggleSafeAreaTwiceDrawsThenRemovesTheOutline)
{
    auto& page = Show<SafeAreaPage>("SafeAreaPage");
    ASSERT_NE(Text(page, "Notch Utility"), nullptr);
    EXPECT_NE(Text(page, "Notch Utility")->Value().find("Notch Data"), std::string::npos);
    // The same call switches both ways, and each switch gets a frame before the scene is searched.
    // Looking for the visualizer objects as well as the flag shows that the outline is really
    // created once and really removed.
    page.ToggleSafeArea();
    RunFrames(1);
    EXPECT_TRUE(page.OutlineShown());
    ASSERT_EQ(engine::FindObjectsOfType<SafeAreaObjectVisualizer>().size(), 1u);
    page.ToggleSafeArea();
    RunFrames(1);
    EXPECT_FALSE(page.OutlineShown());
    EXPECT_TRUE(engine::FindObjectsOfType<SafeAreaObjectVisualizer>().empty());
}

// Answers with constants. Only the session count returns 7 and only the ended games return 12, so
// finding these two on the page ties them to their counters.
class CountedEvents : public ICustomEventLib {
public:
    int NumDaysSinceInstallation() const override { return 3; }
    std::int64_t TotalDailySessions() const override { return 0; }
    std::int64_t TotalMinutesPlayed() const override { return 0; }
    std::int64_t NumSessionsPlayedSinceInstallation() const override { return 7; }
    std::int64_t TotalStartGame() const override { return 0; }
    std::int64_t TotalEndGame() const override { return 12; }
    float InterstitialRatio() const override { return 0.0f; }
    float AllAdsRatio() const override { return 0.0f; }
};

TEST_F(ModulePagesTest, TheStatisticsPageWaitsForTheModuleThenShowsItsNumbers)
{
    auto& page = Show<StatisticsDebugMenu>("StatisticsDebugMenu");
    ASSERT_EQ(Items<TextControl>(page).size(), 1u);
    // The reference is kept over all the frames below, so the page has to update this one control
    // in place; replacing it would leave the reference dangling.
    TextControl& text = *Items<TextControl>(page)[0];
    EXPECT_EQ(text.Value(), C::Yellow("Statistics is NULL"));
    // Creating the module without initializing it gives the middle state, in which the instance
    // exists but has no numbers yet.
    Statistics* statistics = Statistics::CreateInstance();
    RunFrames(1);
    EXPECT_EQ(text.Value(), C::Yellow("Statistics is NOT Ready"));
    // The module is given the address of this local, so it has to live through the frames that
    // read the numbers.
    CountedEvents events;
    statistics->Initialize(&events);
    RunFrames(1);
    EXPECT_NE(text.Value().find("App Launches"), std::string::npos);
    EXPECT_NE(text.Value().find(C::White("7")), std::string::npos) << text.Value();
    EXPECT_NE(text.Value().find(C::White("12")), std::string::npos) << text.Value();
    // A null event library is accepted and takes the module out of its ready state.
    statistics->Initialize(nullptr);
    EXPECT_FALSE(statistics->Ready());
}

} // namespace
} // namespace korvet

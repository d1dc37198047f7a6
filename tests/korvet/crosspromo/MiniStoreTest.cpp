/*
 * Drives the mini store panel from opening to destruction and checks its analytics, banner bans,
 * icon animation and layout. Build sets the screen, fills the module with numbered apps and runs
 * the first frames; a test then opens the panel, advances time through the pump and reads button
 * scales, content sizes and recorded calls. Installed apps come from the fixture's list, so a
 * click can be steered to a launch or to the store. Tests that build several panels destroy the
 * old one and run a frame before the next Build.
 */
#include "tests/korvet/crosspromo/CrossPromoFixture.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "korvet/crosspromo/FeaturedIcon.h"
#include "korvet/crosspromo/MiniStore.h"
#include "engine/ui/Image.h"
#include "korvet/utilities/safearea/DeviceNotchUtility.h"

#include <cmath>

using namespace korvet;
using korvet::testing::CrossPromoTest;
using korvet::testing::ListedApps;

namespace {

// A notch on the left side alone, as on a phone held in landscape.
class SideNotch : public INotchProvider {
public:
    float TopNotchHeight() const override { return 0.0f; }
    float BottomNotchHeight() const override { return 0.0f; }
    float LeftNotchWidth() const override { return 40.0f; }
    float RightNotchWidth() const override { return 0.0f; }
};

class MiniStore : public CrossPromoTest {
protected:
    void SetUp() override
    {
        CrossPromoTest::SetUp();
        // Has to follow the base SetUp, whose Reset also resets DeviceApps.
        DeviceApps::SetInstance(&apps);
    }
    void TearDown() override
    {
        // The registered object is a member of this fixture, so it is withdrawn before the fixture
        // goes away.
        DeviceApps::SetInstance(nullptr);
        DeviceNotchUtility::SetNotchProviderForTests(nullptr);
        CrossPromoTest::TearDown();
    }
    // The module with `count` apps "app1".. and the panel built and initialized on a screen.
    UiMiniStoreIconsPanel& Build(int count, int width = 1280, int height = 800, bool tablet = true)
    {
        // Screen and device class are set before the panel exists, so its first layout already
        // sees them.
        engine::Screen::SetSize(width, height);
        engine::Screen::SetDeviceClass(tablet ? engine::DeviceClass::Tablet : engine::DeviceClass::Phone);
        Native::SetPlatform(Native::Platform::Desktop);
        std::vector<GameEntry> entries;
        // For count 2 this gives app1 with track1 and app2 with track2. The as-is provider keeps
        // that order, so button index i shows app i + 1.
        for (int i = 1; i <= count; ++i) entries.push_back(Entry("app" + std::to_string(i), "track" + std::to_string(i)));
        CrossPromo::CreateInstance()->Initialize(std::make_shared<LocalAssetResourceProvider>(CrossPromoAssetDatabase(entries)),
                                                 std::make_shared<AsIsSortingProvider>());
        engine::GameObject& scene = engine::GameObject::Create("Scene");
        UiMiniStoreIconsPanel& panel = UiMiniStoreIconsPanel::BuildInScene(scene.GetTransform());
        // Lets the new components start, so that the factory has its buttons when the caller asks
        // for them.
        RunFrames(3);
        return panel;
    }
    std::vector<UiMiniStoreAppIconButton*> Buttons(UiMiniStoreIconsPanel& panel)
    {
        return panel.GetComponent<UiMiniStoreIconsPanelFactory>()->LiveButtons();
    }
    UiMiniStoreIconsPanelLayout& Layout(UiMiniStoreIconsPanel& panel) { return *panel.GetComponent<UiMiniStoreIconsPanelLayout>(); }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> out;
        // A call with a source becomes "name:source", one without it stays "name".
        for (const auto& call : AnalyticsRecord().calls) out.push_back(call.name + (call.openedFrom.empty() ? "" : ":" + call.openedFrom));
        return out;
    }
    static RecordingCrossPromoAnalytics& AnalyticsRecord()
    {
        return dynamic_cast<RecordingCrossPromoAnalytics&>(CrossPromoServices::Analytics());
    }
    static RecordingCrossPromoAds& AdsRecord() { return dynamic_cast<RecordingCrossPromoAds&>(CrossPromoServices::Ads()); }
    ListedApps apps;
    NamedCrossPromoLocation hud{"Top HUD"};
};

} // namespace

TEST_F(MiniStore, OneStoreShowPerOpeningAndNoActionUnlessAnIconWasClickedThatTime)
{
    UiMiniStoreIconsPanel& panel = Build(3);
    panel.Open(&hud, true);
    panel.Open(&hud, true);              // already open: nothing
    panel.Close(true);
    panel.Close(true);                   // already closed: nothing
    panel.OpenPanel();                   // no location: "internal"
    Buttons(panel)[0]->OnClick();
    panel.ClosePanel();                  // clicked: no no-action
    panel.Open(&hud, true);              // a new opening forgets the earlier click
    panel.Close(true);
    std::vector<std::string> shows;
    for (const std::string& event : Events()) {
        // The prefix also matches "kv_cp_store_show_no_action", while icon impressions and clicks,
        // which begin with "kv_cp_store_app", drop out.
        if (event.rfind("kv_cp_store_show", 0) == 0) shows.push_back(event);
    }
    // Three real openings give five events. The first and third were closed without a click, so
    // each adds a no-action event; the second, from "internal", had a click and adds a show alone.
    EXPECT_EQ(shows, (std::vector<std::string>{"kv_cp_store_show:Top HUD", "kv_cp_store_show_no_action:Top HUD",
                                               "kv_cp_store_show:internal", "kv_cp_store_show:Top HUD",
                                               "kv_cp_store_show_no_action:Top HUD"}));
}

TEST_F(MiniStore, TheBannersStayHiddenWhileOpenAndAPanelThatDiesOpenLiftsItsBan)
{
    UiMiniStoreIconsPanel& panel = Build(2);
    panel.Open(&hud, true);
    // Fatal on failure, because the next line indexes the list.
    ASSERT_EQ(AdsRecord().bothBans.size(), 1u);
    EXPECT_EQ(AdsRecord().bothBans[0]->BanReason, "CP mini store is open");
    panel.Close(true);
    EXPECT_TRUE(AdsRecord().bothBans.empty());
    panel.Open(&hud, true);
    // The panel dies without Close. Its ban must still be lifted, or the banners would stay hidden
    // for good, and the static instance must not keep pointing at the dead panel.
    engine::Destroy(&panel.GetGameObject());
    RunFrames(1);
    EXPECT_TRUE(AdsRecord().bothBans.empty());
    EXPECT_EQ(UiMiniStoreIconsPanel::Instance(), nullptr);
}

TEST_F(MiniStore, APhoneShowsTheFirstSixOfTenAppsAndEveryOneReportsItsImpression)
{
    UiMiniStoreIconsPanel& panel = Build(10, 450, 900, false);
    const std::vector<UiMiniStoreAppIconButton*> buttons = Buttons(panel);
    // Ten apps are in the module but six buttons are built, and the impressions below count those
    // six, not ten.
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[5]->AppData().Id, "app6");
    panel.Open(&hud, true);
    EXPECT_EQ(AnalyticsRecord().Count("kv_cp_store_app_impression"), 6);
    // The very first recorded call carries the icons' source and not "Top HUD", so an impression
    // is reported ahead of the opening's own show event.
    EXPECT_EQ(AnalyticsRecord().calls[0].openedFrom, "MiniStorePanelIcons");
}

TEST_F(MiniStore, AnInstalledAppLaunchesSilentlyAndAnotherOpensItsStorePageByPlatformId)
{
    apps.installed = {"app2"};
    UiMiniStoreIconsPanel& panel = Build(3);
    panel.Open(&hud, true);
    // Drops the show and impression calls of the opening, so what follows comes from the clicks.
    AnalyticsRecord().calls.clear();
    Buttons(panel)[1]->OnClick();
    EXPECT_EQ(apps.runs, (std::vector<std::string>{"app2"}));
    EXPECT_TRUE(AnalyticsRecord().calls.empty());
    Buttons(panel)[0]->OnClick();
    ASSERT_EQ(AnalyticsRecord().calls.size(), 1u);
    // On the desktop the click reports the entry's own id, "app1"; the iPad case below turns the
    // same button into "track1".
    EXPECT_EQ(AnalyticsRecord().calls[0], (CrossPromoAnalyticsCall{"kv_cp_store_app_click", "app1", "", "MiniStorePanelIcons"}));
    EXPECT_TRUE(panel.IsOpened);
    // An iPad is iOS too: the store knows the app by its track id, not its URL scheme.
    Native::SetPlatform(Native::Platform::IPad);
    Buttons(panel)[0]->OnClick();
    EXPECT_EQ(AnalyticsRecord().calls.back().appId, "track1");
}

TEST_F(MiniStore, IconsPopInOneAfterAnotherAndTheExpandRowStopsAtNine)
{
    UiMiniStoreIconsPanel& panel = Build(3);
    panel.Open(&hud, true);
    const std::vector<UiMiniStoreAppIconButton*> buttons = Buttons(panel);
    // Icon i starts 0.4 + 0.15 i seconds after the opening.
    auto scale = [&](int i) { return buttons[static_cast<std::size_t>(i)]->GetTransform().LocalScale().x; };
    // Stops 0.02 s short of the first start at 0.4 s. The later stops, 0.42 s and 0.57 s, lie 0.02
    // s past the starts of icons 0 and 1, so neighbouring icons are told apart.
    pump->Run(38, 0.01);       // 0.38 s
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scale(i), 0.0f) << i;
    pump->Run(4, 0.01);        // 0.42 s
    EXPECT_GT(scale(0), 0.0f);
    EXPECT_EQ(scale(1), 0.0f);
    pump->Run(15, 0.01);       // 0.57 s
    EXPECT_GT(scale(1), 0.0f);
    EXPECT_EQ(scale(2), 0.0f);
    // Three more seconds, long enough for the three icons to reach full size.
    pump->Run(60, 0.05);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(scale(i), 1.0f) << i;

    panel.Close(true);
    engine::Destroy(&panel.GetGameObject());
    RunFrames(1);
    UiMiniStoreIconsPanel& expand = Build(11);
    // Set between Build and Open, so that the opening animation already uses it. The layout
    // component has a flag of the same name, which this does not touch.
    expand.GetComponent<UiMiniStoreIconsPanelAnimations>()->useExpandMethod = true;
    expand.Open(&hud, true);
    pump->Run(120, 0.05);
    const std::vector<UiMiniStoreAppIconButton*> all = Buttons(expand);
    // All eleven buttons exist; the limit shows in their scale. Index 8, the ninth, reaches 1
    // while indices 9 and 10 stay at 0 even after six seconds.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_FLOAT_EQ(all[8]->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(all[9]->GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(all[10]->GetTransform().LocalScale().x, 0.0f);
}

namespace {

// One screen with the content size expected on it. Sizes are stored as shares, so a case reads the
// same at any resolution: 0.8 of 1080 is 864 wide and 0.3125 of 1920 is 600 high.
struct LayoutCase {
    const char* name;
    int width, height, apps;
    bool tablet, notch;
    float contentWidth, contentHeight;   // shares of W and H
    float cell;                          // share of H; 0: not checked
};

} // namespace

TEST_F(MiniStore, TheLayoutFollowsTheScreen)
{
    const LayoutCase cases[] = {
        {"portrait 16:9", 1080, 1920, 6, false, false, 0.8f, 0.3125f, 0.0f},
        {"portrait 19.5:9", 1080, 2340, 6, false, false, 0.8f, 0.25f, 0.0f},
        {"landscape phone with a notch", 2340, 1080, 4, false, true, 0.8f, 0.25f, 0.0f},
        {"landscape tablet, four apps", 1280, 800, 4, true, false, 0.9f, 0.2f, 0.15f},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Build, so the layout sees it, and cleared for cases without a notch so that
        // one case cannot affect the next.
        DeviceNotchUtility::SetNotchProviderForTests(c.notch ? std::unique_ptr<INotchProvider>(new SideNotch) : nullptr);
        UiMiniStoreIconsPanel& panel = Build(c.apps, c.width, c.height, c.tablet);
        panel.Open(&hud, true);
        UiMiniStoreIconsPanelLayout& layout = Layout(panel);
        const engine::Vector2 size = layout.content->SizeDelta();
        EXPECT_NEAR(size.x, c.contentWidth * static_cast<float>(c.width), 1.0f);
        EXPECT_NEAR(size.y, c.contentHeight * static_cast<float>(c.height), 1.0f);
        if (c.cell > 0.0f) {
            // For the 1280 by 800 tablet the cell is 0.15 x 800 = 120 high, inside content of 1152
            // by 160.
            EXPECT_NEAR(layout.gridLayoutGroup->cellSize.y, c.cell * static_cast<float>(c.height), 0.5f);
            // The row fills the width between the grid's margins.
            const auto& grid = *layout.gridLayoutGroup;
            // n cells have n - 1 gaps, so four apps add four widths and three spacings to the two
            // paddings. The sum must equal the content width of 1152 within half a unit.
            EXPECT_NEAR(grid.padding.left + grid.padding.right + c.apps * grid.cellSize.x + (c.apps - 1) * grid.spacing.x, size.x, 0.5f);
        }
        panel.Close(true);
        engine::Destroy(&panel.GetGameObject());
        RunFrames(1);
        // The next Build creates and initializes the module afresh with its own number of apps.
        CrossPromo::ResetForTests();
    }
}

TEST_F(MiniStore, ARowOfOneIsCentredAndARowTooWideShrinksItsCellsInsteadOfANegativeSpacing)
{
    // One and nine are the two edges: one cell has no gaps, so sharing spare width among count - 1
    // gaps would divide by zero, and nine cells do not fit at full size.
    for (int count : {1, 9}) {
        SCOPED_TRACE(count);
        UiMiniStoreIconsPanel& panel = Build(count, 1024, 768, false);   // 4:3
        panel.Open(&hud, true);
        const auto& grid = *Layout(panel).gridLayoutGroup;
        const float width = Layout(panel).content->SizeDelta().x;
        EXPECT_GE(grid.spacing.x, 0.0f);
        EXPECT_FALSE(std::isnan(grid.spacing.x));
        // Spacing is left out of the sum, since it is checked above to be at least zero.
        EXPECT_LE(grid.padding.left + grid.padding.right + count * grid.cellSize.x, width + 0.5f);
        if (count == 9) {
            // The full cell would be 0.75 x 0.25 x 768 = 144. Nine of them need 1296, more than
            // the whole 1024 screen, so the cells have to be smaller.
            EXPECT_LT(grid.cellSize.x, 0.75f * 0.25f * 768.0f);
        }
        panel.Close(true);
        engine::Destroy(&panel.GetGameObject());
        RunFrames(1);
        CrossPromo::ResetForTests();
    }
}

TEST_F(MiniStore, TenAppsInLandscapeScrollFromTheStartAndTheExpandRowGrowsAndShrinksBack)
{
    UiMiniStoreIconsPanel& panel = Build(10);
    auto* scroll = Layout(panel).contentLandscape->GetGameObject().GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    panel.Open(&hud, true);
    pump->Run(30, 0.05);   // popped in
    EXPECT_TRUE(Layout(panel).contentLandscape->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Layout(panel).content->GetGameObject().ActiveSelf());
    // Gives the scroll content its real width now; without it the position set next might have no
    // range to move in.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*Layout(panel).contentLandscape);
    scroll->SetNormalizedPosition({1.0f, 0.0f});
    // Proves that the row really left the start. Otherwise the zero expected below would hold even
    // if AdaptToLandscapeScroll did nothing.
    ASSERT_GT(scroll->NormalizedPosition().x, 0.5f);
    Layout(panel).AdaptToLandscapeScroll();
    RunFrames(1);
    EXPECT_EQ(scroll->NormalizedPosition().x, 0.0f);
    panel.Close(true);

    UiMiniStoreIconsPanelLayout& layout = Layout(panel);
    // Switches the same panel, while closed, from the scrolling row to the expanding one, whose
    // size is read from content instead of contentLandscape.
    layout.useExpandMethod = true;
    panel.Open(&hud, true);
    const float height = layout.content->SizeDelta().y;
    layout.ExpandLandscape();
    pump->Run(30, 0.05);
    // The target is twice the height measured after opening, reached within 30 steps of 0.05 s, or
    // 1.5 s.
    EXPECT_NEAR(layout.content->SizeDelta().y, 2.0f * height, 0.5f);
    layout.ShrinkLandscape();
    // Checked before another frame runs: the tenth button vanishes immediately, while the height
    // takes its time to return.
    EXPECT_EQ(Buttons(panel)[9]->GetTransform().LocalScale().x, 0.0f);   // hidden at once
    pump->Run(30, 0.05);
    EXPECT_NEAR(layout.content->SizeDelta().y, height, 0.5f);
}

TEST_F(MiniStore, AFeaturedIconShowsTheNextAppAtEveryRefreshAndGoesRound)
{
    engine::GameObject& object = engine::CreateUiObject("MoreGames");
    engine::Image& image = object.AddComponent<engine::Image>();
    auto& featured = object.AddComponent<SettingsFeaturedIconHandler>();
    RunFrames(1);             // its start: nothing to show yet
    // The two early refreshes must neither crash nor report. They also leave the module's counter
    // alone, as the final count of 4 shows.
    featured.RefreshIcon();   // no image yet
    featured.image = &image;
    featured.RefreshIcon();   // no module yet
    EXPECT_FALSE(featured.CurrentEntry);
    EXPECT_TRUE(AnalyticsRecord().calls.empty());
    Build(3);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        featured.RefreshIcon();
        shown.push_back(featured.CurrentEntry->Id);
    }
    // Three apps and four refreshes: the fourth comes round to app1 while the counter goes on to
    // 4.
    EXPECT_EQ(shown, (std::vector<std::string>{"app1", "app2", "app3", "app1"}));
    ASSERT_EQ(AnalyticsRecord().Count("kv_cp_impression"), 4);
    EXPECT_EQ(AnalyticsRecord().calls.back().media, CrossPromoMediaTypes::SettingsButtonIcon);
    EXPECT_EQ(CrossPromo::Instance()->Counter(), 4);   // never wraps
}

TEST_F(MiniStore, OpenedOverAPausedGameItStillPopsIn)
{
    UiMiniStoreIconsPanel& panel = Build(2);
    // With a time scale of zero, scaled time stands still, so the icons reach full size only if
    // the animation runs on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    panel.Open(&hud, true);
    pump->Run(60, 0.05);
    EXPECT_FLOAT_EQ(Layout(panel).content->LocalScale().x, 1.0f);
    for (UiMiniStoreAppIconButton* button : Buttons(panel)) EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1.0f);
    // The time scale is global and the fixture's TearDown does not restore it itself.
    engine::Time::SetTimeScale(1.0f);
}

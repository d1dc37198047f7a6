/*
 * Exercises the more-games strip, the debug page and the events sent while analytics is not
 * installed. Build fills the module, places the strip in a scene and runs the frames in which it
 * initializes; tests then open it, step time by hundredths of a second and read scales, scroll
 * value and recorded calls. The tap test puts a mini store in the same scene, because a tap may
 * open that instead of the store. The last two tests need no strip and work on the module and the
 * recorder directly.
 */
#include "tests/korvet/crosspromo/CrossPromoFixture.h"

#include "engine/input/PointerInput.h"
#include "korvet/crosspromo/CrossPromoDebugMenu.h"
#include "korvet/crosspromo/MiniStore.h"
#include "korvet/crosspromo/MoreGamesStrip.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/platform/AnalyticsCollection.h"

using namespace korvet;
using korvet::testing::CrossPromoTest;
using korvet::testing::ListedApps;
using korvet::testing::LogLines;
using Click = UiMoreGamesAppIconButton::ClickOperationType;

namespace {

class Strip : public CrossPromoTest {
protected:
    void SetUp() override
    {
        CrossPromoTest::SetUp();
        DeviceApps::SetInstance(&apps);
    }
    void TearDown() override
    {
        DeviceApps::SetInstance(nullptr);
        // Clears pointer state, so that a finger left down by a failed test cannot hold the next
        // test's sweep.
        engine::PointerInput::ResetForTests();
        CrossPromoTest::TearDown();
    }
    void Module(int count)
    {
        std::vector<GameEntry> entries;
        for (int i = 1; i <= count; ++i) entries.push_back(Entry("app" + std::to_string(i), "track" + std::to_string(i)));
        CrossPromo::CreateInstance()->Initialize(std::make_shared<LocalAssetResourceProvider>(CrossPromoAssetDatabase(entries)),
                                                 std::make_shared<AsIsSortingProvider>());
    }
    UiMoreGamesIconsPanel& Build(int count, Click defaultType = Click::ExternalStore, engine::GameObject* parent = nullptr)
    {
        // The module comes first, so the strip finds it ready when its frames run.
        Module(count);
        // A caller that needs the strip beside other panels passes its own scene; otherwise a new
        // one is made.
        engine::GameObject& scene = parent ? *parent : engine::GameObject::Create("Scene");
        UiMoreGamesIconsPanel& strip = UiMoreGamesIconsPanel::BuildInScene(scene.GetTransform(), 560.0f, 120.0f);
        // Set before the frames run, since the buttons take their click type from the initializer
        // when they are built.
        strip.GetComponent<UiMoreGamesIconsPanelInitializer>()->defaultOperationType = defaultType;
        RunFrames(3);
        return strip;
    }
    static std::vector<UiMoreGamesAppIconButton*> Buttons(UiMoreGamesIconsPanel& strip)
    {
        return strip.GetComponent<UiMoreGamesIconsPanelFactory>()->Buttons();
    }
    static RecordingCrossPromoAnalytics& Record() { return dynamic_cast<RecordingCrossPromoAnalytics&>(CrossPromoServices::Analytics()); }
    ListedApps apps;
};

} // namespace

TEST_F(Strip, IconsPopInFromTheLastToTheFirstWhileTheRowSweepsOnce)
{
    // Five icons, 0.15 s apart, beginning with the last: button i starts at 0.4 + (5 - i) x 0.15
    // s, which gives 0.4 for button 5 and 1.0 for button 1.
    UiMoreGamesIconsPanel& strip = Build(5);
    ASSERT_TRUE(strip.IsInitialized());
    strip.Open(true);
    EXPECT_EQ(Record().Count("kv_cp_impression"), 5);
    EXPECT_EQ(Record().calls[0].media, CrossPromoMediaTypes::MoreGamesPanelIcons);
    const std::vector<UiMoreGamesAppIconButton*> buttons = Buttons(strip);
    auto* animations = strip.GetComponent<UiMoreGamesIconsPanelAnimations>();
    // Buttons 1..5 start at 1.0, 0.85, 0.7, 0.55 and 0.4 s.
    const double starts[5] = {1.0, 0.85, 0.7, 0.55, 0.4};
    double now = 0.0;
    std::vector<float> sweep;
    for (int frame = 0; frame < 150; ++frame) {
        pump->Run(1, 0.01);
        now += 0.01;
        sweep.push_back(animations->ScrollValue());
        for (int i = 0; i < 5; ++i) {
            const float scale = buttons[static_cast<std::size_t>(i)]->GetTransform().LocalScale().x;
            // The margins leave out the frames around the start, because a step is 0.01 s and the
            // start may fall on either side of a frame. Before them the scale must be exactly
            // zero, after them above it.
            if (now < starts[i] - 0.015) {
                EXPECT_EQ(scale, 0.0f) << "button " << i + 1 << " at " << now;
            }
            if (now > starts[i] + 0.025) {
                EXPECT_GT(scale, 0.0f) << "button " << i + 1 << " at " << now;
            }
        }
    }
    // Held at 1 for 0.4 s, then linear towards 0 over 5 x 0.15 = 0.75 s.
    EXPECT_FLOAT_EQ(sweep[30], 1.0f);
    // Index 77 is 0.78 s, so 0.38 s into the sweep: 1 - 0.38 / 0.75 is about 0.49.
    EXPECT_NEAR(sweep[40 + 37], 0.5f, 0.05f);
    // The loop ends at 1.5 s, well after the sweep's end at 0.4 + 0.75 = 1.15 s.
    EXPECT_NEAR(sweep.back(), 0.0f, 0.02f);
}

TEST_F(Strip, AFingerOnTheScreenHoldsTheSweep)
{
    UiMoreGamesIconsPanel& strip = Build(5);
    strip.Open(true);
    auto* animations = strip.GetComponent<UiMoreGamesIconsPanelAnimations>();
    pump->Run(70, 0.01);   // 0.3 s into the sweep
    // About 0.6 by now: 1 - 0.3 / 0.75.
    const float held = animations->ScrollValue();
    EXPECT_LT(held, 1.0f);
    engine::PointerInput::Instance().InjectDown({5.0f, 5.0f});
    // The press is processed by hand, so that it counts before the next frames run.
    engine::PointerInput::Instance().Process();
    pump->Run(50, 0.01);
    // Half a second would have finished the sweep, which had 0.45 s left. The tolerance is about
    // one frame of movement, 0.01 / 0.75 = 0.013.
    EXPECT_NEAR(animations->ScrollValue(), held, 0.015f);
    engine::PointerInput::Instance().InjectUp({5.0f, 5.0f});
    engine::PointerInput::Instance().Process();
    pump->Run(20, 0.01);
    // The sweep goes on from where it was held: 0.2 s more would lower it by about 0.27, well over
    // the 0.1 asked for.
    EXPECT_LT(animations->ScrollValue(), held - 0.1f);
}

TEST_F(Strip, WhatATapDoesByInstalledStateAndClickType)
{
    // One tap and its expected traces: launches, analytics calls in order, and whether the mini
    // store ends up open. The last field of a click call tells whether it also opens the store.
    struct Case {
        const char* name;
        bool installed;
        Click type;
        std::vector<std::string> runs;
        std::vector<CrossPromoAnalyticsCall> calls;
        bool miniStoreOpen;
    };
    // The installed state is decided first. For "app1" installed, both click types give the same
    // launch and no call; the type matters only when the app is missing.
    const Case cases[] = {
        {"installed, store type: launched, nothing reported", true, Click::ExternalStore, {"app1"}, {}, false},
        {"installed, mini-store type: launched all the same", true, Click::MiniStore, {"app1"}, {}, false},
        {"not installed, store type: a click that opens the store", false, Click::ExternalStore, {},
         {{"kv_cp_click", "app1", "track1", "", CrossPromoMediaTypes::MoreGamesPanelIcons, true}}, false},
        {"not installed, mini-store type: the mini store and a click without the store", false, Click::MiniStore, {},
         {{"kv_cp_store_show", "", "", "MoreGamesPanelIcons"}, {"kv_cp_click", "app1", "track1", "", CrossPromoMediaTypes::MoreGamesPanelIcons, false}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apps.installed = c.installed ? std::vector<std::string>{"app1"} : std::vector<std::string>{};
        apps.runs.clear();
        engine::GameObject& scene = engine::GameObject::Create("Scene");
        // Built before the module exists; the frames run inside Build below then serve both
        // panels.
        UiMiniStoreIconsPanel& miniStore = UiMiniStoreIconsPanel::BuildInScene(scene.GetTransform());
        UiMoreGamesIconsPanel& strip = Build(2, c.type, &scene);
        strip.Open(true);
        // Opening the strip reports impressions, which are not part of what the tap does.
        Record().calls.clear();
        Buttons(strip)[0]->OnClick();
        EXPECT_EQ(apps.runs, c.runs);
        std::vector<CrossPromoAnalyticsCall> calls = Record().calls;   // the mini store's own impressions aside
        // Opening the mini store shows its own icons too. Their impressions are removed so that
        // the table can list just the show and the click, in that order.
        std::erase_if(calls, [](const CrossPromoAnalyticsCall& call) { return call.name == "kv_cp_store_app_impression"; });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(miniStore.IsOpened, c.miniStoreOpen);
        // Takes both panels along, since they share the scene. The frame lets the destruction
        // finish before the module is reset for the next case.
        engine::Destroy(&scene);
        RunFrames(1);
        CrossPromo::ResetForTests();
    }
}

TEST_F(Strip, AReadyModuleWithoutEntriesGivesAnInitializedEmptyStrip)
{
    // An empty catalogue must count as ready and not as still loading, or the strip would never
    // become initialized.
    UiMoreGamesIconsPanel& strip = Build(0);
    EXPECT_TRUE(strip.IsInitialized());
    EXPECT_TRUE(Buttons(strip).empty());
    strip.Open(true);
    EXPECT_TRUE(strip.IsOpen);
    EXPECT_TRUE(Record().calls.empty());
}

TEST_F(Strip, TheDebugPageListsTheCatalogueAndDumpsAMapThatShowsEveryApp)
{
    apps.installed = {"B"};
    CrossPromo::CreateInstance()->Initialize(
        std::make_shared<LocalAssetResourceProvider>(CrossPromoAssetDatabase({Entry("A"), Entry("B"), Entry("C")})),
        std::make_shared<InstalledAppsSortingProvider>(&apps));
    (void)CrossPromo::Instance()->NextEntry();
    // The map gives true for B as well: being installed changes an app's place, not whether it is
    // shown.
    EXPECT_EQ(CrossPromoDebugMenu::SortingProviderStructure(), R"({"A":true,"B":true,"C":true})");
    const std::string text = CrossPromoDebugMenu::DataText();
    for (const char* line : {"Featured Icon index: 1", "ResourceProvider: LocalAssetResourceProvider",
                             "SortingProvider: InstalledAppsSortingProvider", "01. App A, A", "03. App C, C",
                             "FreeCell Harbor (com.example.korvet.freecell)", "Original Data", "Sorted Data"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // Sorted: the installed app last, marked.
    const std::size_t sorted = text.find("Sorted Data");
    // The search starts at the "Sorted Data" heading because the original list comes earlier and
    // has C in third place. If the heading were absent, the position would be npos and the search
    // would fail too.
    EXPECT_NE(text.find("03. App B, B, ", sorted), std::string::npos);
    EXPECT_NE(text.find("installed", sorted), std::string::npos);
    LogLines log;
    CrossPromoDebugMenu::DumpRCSortingProvider();
    EXPECT_TRUE(log.Contains(R"({"A":true,"B":true,"C":true})"));
}

// Until analytics is installed, the stand-in's events carry the app's campaign of the medium; a
// medium without a campaign of its own counts as unknown.
TEST_F(Strip, TheStandInNamesTheCampaignOfTheMediumAndUnknownForTheMiniStoreIcons)
{
    sdk::Analytics::ResetForTests();
    // Collection is switched on after the reset, so that both calls below end up in the event
    // list.
    sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);
    Record().CrossPromotionResourceImpression("app1", "", CrossPromoMediaTypes::MoreGamesPanelIcons);
    Record().CrossPromotionResourceClick("app1", "", CrossPromoMediaTypes::MiniStorePainelIcons, false);
    const std::vector<sdk::Analytics::LoggedEvent> events = sdk::Analytics::Events();
    ASSERT_EQ(events.size(), 2u);
    // The campaign is the bundle id, a hyphen and the medium's own part, and it appears under both
    // "media" and "compaign". The empty default makes an absent key fail the comparison.
    EXPECT_EQ(events[0].parameters.value("media", ""), "com.example.korvet.solitaire-more-games-panel-icons");
    EXPECT_EQ(events[0].parameters.value("compaign", ""), "com.example.korvet.solitaire-more-games-panel-icons");
    EXPECT_EQ(events[1].parameters.value("media", ""), "com.example.korvet.solitaire-unknown");
}

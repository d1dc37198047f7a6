// The inventory, the coin shop, VIP and the tracking-permission gate in the whole program, with
// the player-data fixture as its remote configuration: the initial coins are granted once, a
// purchase on the "Store" page shows on "Inventory" and survives a restart, the four pages show in
// both orientations and in languages with long words and CJK glyphs, and damaged records are set
// aside without keeping the game from dealing.
#include "tests/e2e/PlaySession.h"
#include "tests/e2e/ProgramRunTest.h"
#include "tests/e2e/CloudRecords.h"
#include "tests/e2e/RunProgram.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SystemLanguage.h"
#include "engine/core/testing/FramePump.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/customevents/CustomEventModuleBindings.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPage.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/playerdata/bindings/PlayerDataModuleBindings.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/cloud/LocalCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/inventory/InventoryExtension.h"
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"
#include "korvet/remoteconfig/RemoteConfigSystem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include <unistd.h>

namespace fs = std::filesystem;

namespace solitaire::e2e {
namespace {

// A file URL built from a path that the build supplies as a macro. The in-process session and the
// restarted program both take their remote configuration from it, so a restart can't change a
// count merely because it read other rules.
const std::string Fixture = std::string("file://") + KV_PLAYERDATA_FIXTURE;

// Removes rich-text tags, so "item_<b>gem</b>" becomes "item_gem". A "<" with no ">" after it
// stays in the text.
std::string Plain(const std::string& text) { return std::regex_replace(text, std::regex("<[^>]*>"), ""); }

// Reads the file afresh at each call, so the result shows what is on disk now. Text that isn't
// JSON makes parse throw, which ends the test with an exception instead of a failed expectation.
nlohmann::json Store(const fs::path& dataDir) { return nlohmann::json::parse(::e2e::ReadAll(dataDir / "prefs.json")); }

// The text of a record as the program's cloud-save cache holds it.
std::optional<std::string> CloudRecord(const fs::path& dataDir, const std::string& id)
{
    const nlohmann::json store = Store(dataDir);
    // A store without the cache gives the same answer as a cache without the record, so callers
    // must check the result before using it.
    if (!store.contains(korvet::DataCloud::CacheSaveKey)) return std::nullopt;
    const auto cache = korvet::DataCacheLite::DecodeAndDeserialize<korvet::DataCloud::CachedData>(
        store.at(korvet::DataCloud::CacheSaveKey).get<std::string>());
    // The queue waiting to be sent is searched before the cloud content, and each list from its
    // back. With entries A, B, A in a list, the last A is returned, and a queued A wins over any A
    // in the cloud content.
    for (const auto* list : {&cache.SendToCloudQueue, &cache.CloudContent})
        for (auto it = list->rbegin(); it != list->rend(); ++it)
            if (it->Id == id) return it->Data;
    return std::nullopt;
}

// Returns the count of the first entry with this item id. A missing item gives -1, which keeps it
// apart from an item held with count 0; a record without "Items" throws.
std::int32_t CountIn(const std::string& record, const std::string& itemId)
{
    const nlohmann::json data = nlohmann::json::parse(record);
    for (const auto& item : data.at("Items"))
        if (item.at("ItemId") == itemId) return item.at("Count").get<std::int32_t>();
    return -1;
}

::e2e::ProgramRun RunAgain(const fs::path& dataDir)
{
    // Starts a separate process, so nothing held in this test's memory reaches it: what it knows
    // of an earlier run comes from the data folder.
    return ::e2e::RunProgram(KV_SOLITAIRE_PATH, {"--data-dir", dataDir.string(), "--frames", "60", "--remote-config", Fixture});
}

korvet::DebugMenuPage* ShowTab(const std::string& title)
{
    korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
    if (!menu) return nullptr;
    // Steps that wait for a page come through here again and again. Returning early when the page
    // is already up avoids selecting its tab anew on each attempt.
    if (korvet::DebugMenuPage* shown = menu->SelectedPage(); shown && shown->GetPageTitle() == title) return shown;
    // The titles are held in a local copy, so selecting a tab inside the loop can't disturb the
    // list being walked.
    const auto titles = menu->ShownTabTitles();
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) menu->OnTabSelected(static_cast<int>(i));
    // The page is read again after the selection and its title compared, so a tab that is missing
    // or didn't open gives null and not some other page.
    korvet::DebugMenuPage* page = menu->SelectedPage();
    return page && page->GetPageTitle() == title ? page : nullptr;
}

// Finds the first control of type C on the page whose label contains labelPart. It switches the
// menu to that page as a side effect, so callers need no step of their own for changing tabs. Null
// means that the menu, page or control isn't there yet, which lets waiting steps simply try again.
template <class C> C* Control(const std::string& title, const std::string& labelPart)
{
    korvet::DebugMenuPage* page = ShowTab(title);
    if (!page) return nullptr;
    for (korvet::Control* control : page->Controls()) {
        C* typed = dynamic_cast<C*>(control);
        if (!typed) continue;
        std::string label;
        // The choice is made at compile time because a button's label is read from its text
        // component, the other types' from Label(). A button without that component gets an empty
        // label and so matches no non-empty labelPart.
        if constexpr (std::is_same_v<C, korvet::ButtonControl>) label = typed->LabelText ? typed->LabelText.Get()->text : "";
        else label = typed->Label();
        if (Plain(label).find(labelPart) != std::string::npos) return typed;
    }
    return nullptr;
}

// One run of the page test. The name goes into both the session's name and the test's name, so it
// must be unique and keep to letters, digits and underscores.
struct PagesScreen {
    const char* name;
    bool portrait;
    engine::SystemLanguage language;
};

class PlayerDataPages : public ::testing::TestWithParam<PagesScreen> {};

TEST_P(PlayerDataPages, AStorePurchaseShowsOnTheInventoryPageAndSurvivesARestart)
{
    const PagesScreen screen = GetParam();
    // The language, the debug-device flag, the module bindings and the configuration source are
    // all set before the session is created, so none of them changes under a session that already
    // exists.
    engine::Application::SetSystemLanguageForTests(screen.language);
    korvet::DebugMenuRemoteConfig::SetDebugDevice(true);
    korvet::RemoteConfigModuleBindings::Install();
    korvet::CustomEventModuleBindings::Install();
    korvet::PlayerDataModuleBindings::Install();
    korvet::RemoteConfigSystem::SetSourceOverride(Fixture);
    PlaySession play(std::string("playerdata_") + screen.name, {screen.portrait});
    // The steps below capture these pointers by value and fill the strings while the session runs;
    // the test reads them after Run has returned.
    auto gems = std::make_shared<std::string>();
    auto coins = std::make_shared<std::string>();
    play.Settle();
    // The purchase has to wait for this grant: the final 70 coins are the 100 granted here less
    // the 30 spent.
    play.Then("the initial coins are granted", [] {
        const korvet::Inventory* inventory = korvet::Inventory::Instance();
        return inventory && korvet::InventoryCoinsExtension::GetCoins(*inventory) == 100;
    }, 1200);
    play.Then("open the menu", [] {
        korvet::DebugMenuSystem* menu = korvet::DebugMenuSystem::Instance();
        // Opening is guarded by IsOpened, so a repeated attempt doesn't open the menu a second
        // time.
        if (menu && !menu->IsOpened()) menu->OpenMenu();
        return menu && menu->IsOpened();
    }, 60);
    play.Then("the store lists its catalogue", [] { return Control<korvet::ButtonControl>("Store", "item_gem") != nullptr; }, 120);
    play.Frames(3);
    play.Shot("store.png");
    // The button is looked up when the tap needs its position, since the page's controls don't
    // exist yet while the steps are being listed. Negative coordinates stand for a button that
    // wasn't found.
    play.Tap([] {
        korvet::ButtonControl* buy = Control<korvet::ButtonControl>("Store", "item_gem");
        return buy && buy->Button ? PlaySession::ButtonOnScreen(*buy->Button.Get()) : engine::Vector2{-1.0f, -1.0f};
    });
    play.Frames(3);
    play.Then("the inventory page lists the purchase", [gems, coins] {
        korvet::TextControl* gem = Control<korvet::TextControl>("Inventory", "item_gem");
        korvet::TextControl* coin = Control<korvet::TextControl>("Inventory", "item_coin");
        // The strings are written before the comparison, so after a timeout they still hold the
        // last values shown. The step waits for the gems alone; a wrong coin count then fails
        // further down with both values printed.
        if (!gem || !coin) return false;
        *gems = gem->Value();
        *coins = coin->Value();
        return *gems == "2/5";
    }, 60);
    play.Frames(3);
    play.Shot("inventory.png");
    // Looking for the control also selects the "VIP" tab, so this one step both changes the page
    // and waits for its content.
    play.Then("show the VIP page", [] { return Control<korvet::TextControl>("VIP", "Daily Bonus Status") != nullptr; }, 60);
    play.Frames(3);
    play.Shot("vip.png");
    play.Then("show the ATT page", [] { return ShowTab("ATT") != nullptr; }, 60);
    play.Frames(3);
    play.Shot("att.png");
    ASSERT_EQ(play.Run(), 0) << play.Failure();
    // A zero exit code alone doesn't prove that the steps were carried out, so the session must
    // also have finished its list without a recorded failure.
    ASSERT_TRUE(play.Finished() && play.Failure().empty()) << play.Failure() << " after " << play.FramesRun() << " frames";
    EXPECT_EQ(*gems, "2/5");
    // The right-hand number is the largest 32-bit signed integer, 2^31 - 1.
    EXPECT_EQ(*coins, "70/2147483647");
    for (const char* shot : {"store.png", "inventory.png", "vip.png", "att.png"}) EXPECT_TRUE(play.LoadShot(shot)) << shot;

    // The next start keeps the purchase and grants no coins again.
    const fs::path dataDir = play.DataDir();
    // Runs over the folder the session has just used. A second grant would leave 170 coins in the
    // record instead of 70.
    const ::e2e::ProgramRun again = RunAgain(dataDir);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const std::optional<std::string> record = CloudRecord(dataDir, korvet::Inventory::DataKey);
    ASSERT_TRUE(record);
    EXPECT_EQ(CountIn(*record, "item_gem"), 2) << *record;
    EXPECT_EQ(CountIn(*record, "item_coin"), 70) << *record;
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayerDataPages,
                         ::testing::Values(PagesScreen{"landscape", false, engine::SystemLanguage::English},
                                           PagesScreen{"portrait_german", true, engine::SystemLanguage::German},
                                           PagesScreen{"landscape_japanese", false, engine::SystemLanguage::Japanese}),
                         [](const auto& info) { return std::string(info.param.name); });

// These tests drive the program as child processes and judge it by the files it leaves under root.
class PlayerDataRecords : public ::e2e::ProgramRunTest {
protected:
    PlayerDataRecords() : ProgramRunTest("e2e_playerdata") {}
    void TearDown() override
    {
        // The engine is reset first because the base class then deletes the folder.
        engine::testing::ResetEngine();
        ProgramRunTest::TearDown();
    }
};

TEST_F(PlayerDataRecords, TheInitialCoinsAreGrantedOnce)
{
    const fs::path dataDir = root / "device";
    // The folder doesn't exist before the first pass, so that run is a first start and the second
    // a return. If the grant were repeated, the second pass would find 200.
    for (int run = 0; run < 2; ++run) {
        const ::e2e::ProgramRun result = RunAgain(dataDir);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const std::optional<std::string> record = CloudRecord(dataDir, korvet::Inventory::DataKey);
        ASSERT_TRUE(record);
        EXPECT_EQ(CountIn(*record, "item_coin"), 100) << "run " << run << ": " << *record;
    }
    EXPECT_TRUE(Store(dataDir).contains("AttCachedValue"));
}

TEST_F(PlayerDataRecords, DamagedRecordsAreSetAsideAndTheGameStillDeals)
{
    const fs::path dataDir = root / "device";
    // An undamaged run comes first, so that there are valid records to spoil and the next start is
    // that of a returning user.
    ASSERT_EQ(RunAgain(dataDir).exitCode, 0);
    ASSERT_TRUE(Store(dataDir).contains("custom_event_lib_data")) << "a returning user reads the gate's record";
    // The inventory text is cut off before its closing brace. It must be saved before prefs.json
    // is read below: the file is later written back whole from that copy, which would undo a
    // change made in between.
    ASSERT_TRUE(::e2e::SaveCloudRecord(dataDir, korvet::Inventory::DataKey, "{\"Items\": 5"));
    nlohmann::json store = Store(dataDir);
    // The percent sign is outside the Base64 alphabet, so these two records are already broken at
    // the decoding stage, while the inventory record breaks as JSON.
    store["VipStatusPrefs"] = "%%% not Base64 %%%";
    store["AttCachedValue"] = "%%% not Base64 %%%";
    // The first run's games are removed, so a "Games_Normal" found afterwards must come from the
    // second run.
    store.erase("CurrentGame");
    store.erase("Games_Normal");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the program starts.
    std::ofstream(dataDir / "prefs.json") << store.dump();

    const ::e2e::ProgramRun result = RunAgain(dataDir);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const nlohmann::json after = Store(dataDir);
    EXPECT_TRUE(after.contains("Games_Normal")) << "a game was dealt";
    // With an empty default, a missing backup shows up as a plain mismatch and doesn't throw. The
    // backup must equal the damaged text exactly.
    EXPECT_EQ(after.value("VipStatusPrefs.bak", ""), "%%% not Base64 %%%");
    EXPECT_EQ(after.value("AttCachedValue.bak", ""), "%%% not Base64 %%%");
    // The inventory's backup is looked up as a record in the cloud cache, under its id with ".bak"
    // added, and not as a key of its own in prefs.json.
    EXPECT_EQ(CloudRecord(dataDir, std::string(korvet::Inventory::DataKey) + ".bak"), std::optional<std::string>("{\"Items\": 5"));
    const std::optional<std::string> record = CloudRecord(dataDir, korvet::Inventory::DataKey);
    ASSERT_TRUE(record);
    // The record under the original id must be readable JSON again. accept only tests the syntax,
    // so the counts inside are left open.
    EXPECT_TRUE(nlohmann::json::accept(*record)) << *record;
}

} // namespace
} // namespace solitaire::e2e

/*
 * Exercises the gate that decides at start whether the tracking prompt is shown, and the handler
 * that stores the inputs for that decision. The fixture supplies fakes for configuration, events,
 * VIP and inventory, and Started() passes them to a new gate while recording what it announces.
 * For a returning user the gate reads the stored record, so tests must write it before Initialize;
 * the handler writes the record once its inputs are known and again when they change. The last
 * tests cover the editor's prompt and the explanation button.
 */
#include "korvet/privacy/att/AttManager.h"
#include "korvet/privacy/att/EditorAttPopupView.h"

#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/events/IEventManager.h"
#include "korvet/core/time/TimeProvider.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/playerdata/cloud/MockCloud.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/vip/VipStatusFake.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/PreferenceStore.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

using Data = AttManagerDependencyHandler::Data;

// Exposes its notifications as plain members behind the interface, so a test can raise them or
// count their subscribers.
class EventsFake : public IEventManager {
public:
    Notification& GameRoundFinished() override { return round; }
    Notification& GameRoundStarted() override { return started; }
    Notification& GameEnded() override { return ended; }
    void EmitGameRoundFinished() override { round.Invoke(); }
    Notification round, started, ended;
};

class AttTest : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        TestAttProvider::IsProviderEnabled = true;
        // With this off, a prompt that is shown ends as Declined, which is why the rows of the
        // decision table that expect a prompt also expect that status.
        TestAttProvider::AcceptAttOnShow = false;
        remote.Initialize(RemoteConfigSystemFake::Values{{"att_config", R"({"ShowForOldUsers":false})"}});
        // By the end of SetUp the fetch is over and the inventory is Ready, so a gate made by
        // Started() finds its inputs known unless a test sets them back.
        remote.NotifyInitializationFinish();
        inventory.Initialize(cloud, time, remote);
        inventory.SetStatusFromOutside(ModuleStatus::Ready);
    }
    void TearDown() override
    {
        // The override captures the fixture, so it has to go before the fixture does.
        AttProviderFactory::SetOverride(nullptr);
        LibraryTest::TearDown();
    }
    void UseTestProvider()
    {
        AttProviderFactory::SetOverride([this] {
            auto made = std::make_unique<TestAttProvider>();
            // Ownership leaves with the returned pointer; this is only a borrowed view, valid as
            // long as the new owner keeps the provider.
            provider = made.get();
            return made;
        });
    }
    // The presence of this record marks a returning user; an empty object is enough.
    static void ReturningUser() { engine::PreferenceStore::Instance().SetString(CustomEventLib::DataId, "{}"); }
    static void Store(const Data& data) { DataCache::SaveData("AttCachedValue", data, true); }

    // Subscribes before Initialize because the gate can decide and announce inside that call, and
    // a later subscriber would miss it.
    AttManager& Started()
    {
        AttManager& att = *AttManager::CreateInstance();
        att.OnAttShown().Add([this] { ++shown; });
        att.OnAttStatusChanged().Add([this, &att](AttStatus status) {
            published.push_back(status);
            // Records the module's own status at the moment of the announcement. The decision
            // table expects Initializing here and Ready afterwards, so subscribers are told before
            // the module reports Ready.
            statusSeenBySubscriber = att.Status();
        });
        att.Initialize(&remote, &events, configuration, &vip, &inventory);
        return att;
    }

    RemoteConfigSystemFake remote;
    EventsFake events;
    AppDeclinationAndroid configuration;
    VipStatusFake vip;
    MockDataCloud cloud;
    TimeProviderMock time;
    Inventory inventory;
    TestAttProvider* provider = nullptr;
    int shown = 0;
    std::vector<AttStatus> published;
    ModuleStatus statusSeenBySubscriber = ModuleStatus::WaitingInitialization;
};

TEST_F(AttTest, TheDefaultProviderDecidesAtOnceThatNoPromptIsNeeded)
{
    // No override is set, so the factory's default provider is used. No frames are run either: the
    // decision must be complete when Initialize returns.
    AttManager& att = Started();
    EXPECT_EQ(att.Status(), ModuleStatus::Ready);
    EXPECT_EQ(att.CurrentAttStatus(), AttStatus::Disabled);
    EXPECT_EQ(published, std::vector<AttStatus>{AttStatus::Disabled});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(att.ProviderVersion(), std::optional<std::string>("AndroidAttProvider"));
}

// The fields of Data are the remote switch, the VIP value and the inventory value, in that order.
// The prompt is withheld in the two rows where a returning user has the switch off and one no-ads
// value on. {true, false, true} shows that the switch outweighs the item, and a new user is asked
// whatever the record says.
TEST_F(AttTest, TheDecisionTable)
{
    const struct {
        const char* name;
        bool returning;
        std::optional<Data> stored;
        bool expectShown;
        AttStatus expected;
    } cases[] = {
        {"new user", false, std::nullopt, true, AttStatus::Declined},
        {"new user, a stored record is ignored", false, Data{true, false, true}, true, AttStatus::Declined},
        {"returning, cached no-ads item, switch off", true, Data{false, false, true}, false, AttStatus::Disabled},
        {"returning, cached VIP no-ads, switch off", true, Data{false, true, false}, false, AttStatus::Disabled},
        {"returning, switch on, ads off", true, Data{true, false, true}, true, AttStatus::Declined},
        {"returning, nothing stored", true, std::nullopt, true, AttStatus::Declined},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row has to clear the library's state, the
        // frame pump, the counters and the inventory itself. Otherwise a record stored by one row
        // would reach the next.
        testing::ResetLibraryState();
        pump.emplace();
        shown = 0;
        published.clear();
        inventory.Initialize(cloud, time, remote);
        // Not ready yet, so the handler does not overwrite the stored inputs before the gate reads them.
        inventory.SetStatusFromOutside(ModuleStatus::Initializing);
        UseTestProvider();
        // Both records must be in place before Started(), which makes the decision.
        if (c.returning) ReturningUser();
        if (c.stored) Store(*c.stored);
        AttManager& att = Started();
        EXPECT_EQ(shown, c.expectShown ? 1 : 0);
        EXPECT_EQ(att.CurrentAttStatus(), c.expected);
        EXPECT_EQ(published, std::vector<AttStatus>{c.expected});
        EXPECT_EQ(statusSeenBySubscriber, ModuleStatus::Initializing);
        EXPECT_EQ(att.Status(), ModuleStatus::Ready);
    }
}

TEST_F(AttTest, TheHandlerStoresTheInputsOnceAllAreKnown)
{
    // Everything known at construction: written at once, VIP off counts as false.
    Started();
    // ASSERT rather than EXPECT, because the next check dereferences the optional.
    ASSERT_TRUE(AttManagerDependencyHandler::CachedData());
    EXPECT_EQ(AttManagerDependencyHandler::CachedData()->ToString(),
              "\nRemoteConfigValue: False\nVipValue: False\nInventoryValue: False\n");

    // A later no-ads item rewrites it.
    inventory.AddItem("item_no_ads", 1);
    // No frames are run after the item is added: the handler keeps listening after its first write
    // and rewrites the record within the notification.
    EXPECT_TRUE(AttManagerDependencyHandler::CachedData()->InventoryValue);
}

TEST_F(AttTest, TheHandlerWaitsForTheFetchAndTheInventory)
{
    RemoteConfigSystemFake late;
    // The two switches differ on purpose. The stored RemoteConfigValue is expected to be true, so
    // it comes from ShowForOldUsers.
    late.Initialize(RemoteConfigSystemFake::Values{{"att_config", R"({"ShowForOldUsers":true,"ShowForNewUsers":false})"}});
    late.initialFetchDone = false;   // the values are there, the fetch not yet over
    inventory.SetStatusFromOutside(ModuleStatus::Initializing);
    configuration.VipEnabled = true;
    vip.StatusValue = ModuleStatus::Initializing;
    AttManager& att = *AttManager::CreateInstance();
    att.Initialize(&late, &events, configuration, &vip, &inventory);
    RunFrames(2);
    late.NotifyInitializationFinish();
    // The fake's status and value are set before the notification is raised, so a listener that
    // reads them finds the final state.
    vip.StatusValue = ModuleStatus::Ready;
    vip.NoAds = true;
    vip.OnVipStatusReady().Invoke();
    RunFrames(2);
    EXPECT_FALSE(AttManagerDependencyHandler::CachedData()) << "the inventory is not ready yet";
    inventory.SetStatusFromOutside(ModuleStatus::Ready);
    // Leaves frames for the handler to notice that the last missing input has arrived.
    RunFrames(30);
    const std::optional<Data> stored = AttManagerDependencyHandler::CachedData();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->RemoteConfigValue);
    EXPECT_TRUE(stored->VipValue);
    EXPECT_FALSE(stored->InventoryValue);
    // VIP goes from true to false, so the check after the grant can only pass if the record was
    // rewritten with a fresh value.
    vip.NoAds = false;
    vip.OnVipGranted().Invoke("gold");   // a later grant re-reads VIP
    EXPECT_FALSE(AttManagerDependencyHandler::CachedData()->VipValue);
    engine::Destroy(&att.GetGameObject());   // before the local configuration goes
    RunFrames(1);
}

TEST_F(AttTest, TheGateOwnsItsHandlerAndUnsubscribesWhenDestroyed)
{
    // This configuration is never finished and VIP is not ready, so the gate is destroyed while it
    // is still waiting, with its subscriptions in place.
    RemoteConfigSystemFake late;
    configuration.VipEnabled = true;
    vip.StatusValue = ModuleStatus::Initializing;
    AttManager& att = *AttManager::CreateInstance();
    att.Initialize(&late, &events, configuration, &vip, &inventory);
    RunFrames(1);
    EXPECT_EQ(late.OnConfigReady().Count(), 1u);
    EXPECT_EQ(events.GameRoundFinished().Count(), 1u);
    engine::Destroy(&att.GetGameObject());
    RunFrames(1);
    // The counts are read one frame after Destroy, to let the destruction take effect. Each
    // subscription left behind would be a call into a destroyed object when the notifications
    // below are raised.
    EXPECT_EQ(late.OnConfigReady().Count(), 0u);
    EXPECT_EQ(vip.OnVipStatusReady().Count(), 0u);
    EXPECT_EQ(vip.OnVipGranted().Count(), 0u);
    EXPECT_EQ(inventory.InventoryChanged().Count(), 0u);
    EXPECT_EQ(events.GameRoundFinished().Count(), 0u);
    late.NotifyInitializationFinish();   // reaches nothing that is gone
    inventory.AddItem("item_no_ads", 1);
}


TEST_F(AttTest, TheEditorPromptRemembersItsAnswer)
{
    EditorAttPopupView::RegisterTemplate();
    std::vector<bool> answers;
    {
        // The inner scope ends the first provider before the second is made, so the accepted
        // answer must come from storage and not from the object.
        EditorAttProvider provider;
        provider.Initialize(true, false);
        EXPECT_FALSE(provider.IsAttAccepted());
        provider.OnAttPopupClosed().Add([&](bool accepted) { answers.push_back(accepted); });
        provider.ShowAttPopup();
        RunFrames(1);
        EditorAttPopupView* view = provider.OpenPopup();
        ASSERT_NE(view, nullptr);
        // The handle tests false once its object is destroyed, so the check below does not have to
        // touch the dead view.
        engine::Handle<engine::GameObject> prompt(&view->GetGameObject());
        view->_allowTrackingButton.Get()->onClick.Invoke();
        RunFrames(1);
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_FALSE(prompt) << "the prompt's object is destroyed";
        EXPECT_EQ(provider.OpenPopup(), nullptr);
    }
    EditorAttProvider later;
    later.Initialize(false, false);
    EXPECT_TRUE(later.IsAttAccepted()) << "a later start no longer needs the prompt";

    // Takes away the template registered at the top, so the provider finds nothing to build the
    // prompt from.
    engine::Prefabs::ResetForTests();
    EditorAttProvider missing;
    missing.ShowAttPopup();   // no template: logged, nothing shown
    EXPECT_EQ(missing.OpenPopup(), nullptr);
}

TEST_F(AttTest, TheExplanationButtonHidesItself)
{
    engine::GameObject& object = engine::GameObject::Create("AtTrackingPopupButton");
    object.AddComponent<engine::Button>();
    object.AddComponent<AtTrackingPopupButton>();
    // The component hides its own object once it has been given a frame to run.
    RunFrames(1);
    EXPECT_FALSE(object.ActiveSelf());
}

} // namespace
} // namespace korvet

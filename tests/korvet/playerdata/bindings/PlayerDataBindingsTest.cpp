/*
 * Runs the real start-up sequence over the installed player-data bindings and checks that
 * inventory, store, ATT and VIP end in the expected state, once with the VIP switch on and once
 * with it off. SetUp prepares what start-up reads, such as configuration, country and consent, and
 * then installs the bindings. Started sets the switch, collects and initializes the modules, and
 * pumps frames until the initializer reports that it is done.
 */
#include "korvet/playerdata/bindings/PlayerDataModuleBindings.h"

#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/startup/StandInModules.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/native/Native.h"
#include "korvet/playerdata/inventory/Inventory.h"
#include "korvet/playerdata/store/StoreModule.h"
#include "korvet/playerdata/vip/VipStatus.h"
#include "korvet/privacy/ConsentManager.h"
#include "korvet/privacy/att/AttManager.h"
#include "sdk/common/CallbackThread.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace korvet {
namespace {

class PlayerDataStartUp : public testing::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Reports no network, so start-up has to complete offline.
        NetworkReachability::SetForTests(false);
        FileCache::SetRootForTests(cacheDir.Path());
        engine::GameObject::Create("Main").AddComponent<AppDeclinationManager>();
        Native::SetCountryCodeSetting("US");
        ConsentManager::CreateInstance()->Initialize();
        PlayerDataModuleBindings::Install();
    }
    void TearDown() override
    {
        // Lets pending SDK callbacks finish first, so that none runs while the state below is
        // being reset.
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        KorvetModuleBindings::ResetForTests();
        StandInRemoteConfigSystem::ResetForTests();
        ServiceLocator<IStore>::ResetForTests();
        Native::SetCountryCodeSetting(std::nullopt);
        LibraryTest::TearDown();
    }
    KorvetInitializer& Started(bool vipEnabled)
    {
        AppDeclinationManager::Instance()->Android->VipEnabled = vipEnabled;
        KorvetInitializer& initializer = engine::GameObject::Create("KorvetInitializer").AddComponent<KorvetInitializer>(false);
        initializer.CollectModules();
        initializer.Initialize();
        // Stops as soon as start-up is done, or after 400 frames of 1/60 s, about 6.7 simulated
        // seconds. Running out of frames is not reported here, so the caller has to check
        // AsyncInitialized. Waiting for the callback thread lets answers produced there be ready
        // for the next frame.
        for (int i = 0; i < 400 && !initializer.AsyncInitialized; ++i) {
            pump->Run(1, 1.0 / 60.0);
            sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        }
        return initializer;
    }
    static ModuleStatus StatusOf(KorvetInitializer& initializer, const std::string& name)
    {
        for (const KorvetInitializer::ModuleInfo* entry : initializer.AllModules())
            if (entry->Name == name) return entry->GetStatus();
        // ADD_FAILURE marks the test as failed but lets it go on, so a value must still be
        // returned.
        ADD_FAILURE() << "no module " << name;
        return ModuleStatus::Error;
    }
    testing::TempDir cacheDir;
};

TEST_F(PlayerDataStartUp, TheModulesStartInTheirPlaces)
{
    for (const bool vipEnabled : {true, false}) {
        SCOPED_TRACE(vipEnabled ? "VIP on" : "VIP off");
        KorvetInitializer& initializer = Started(vipEnabled);
        ASSERT_TRUE(initializer.AsyncInitialized);
        for (const char* name : {"Inventory", "Store", "ATT"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(StatusOf(initializer, name), ModuleStatus::Ready);
        }
        ASSERT_NE(Inventory::Instance(), nullptr);
        EXPECT_EQ(ServiceLocator<IStore>::Instance(), StoreModule::Instance());
        EXPECT_EQ(AttManager::Instance()->CurrentAttStatus(), AttStatus::Disabled);
        // Switched off, the module is left waiting, yet its instance exists and must give the
        // neutral answers below: ads stay and coins are multiplied by 1.
        EXPECT_EQ(StatusOf(initializer, "VIP Status"),
                  vipEnabled ? ModuleStatus::Ready : ModuleStatus::WaitingInitialization);
        EXPECT_FALSE(VipStatus::Instance()->IsNoAds());
        EXPECT_EQ(VipStatus::Instance()->CoinsMultiplier(), 1.0f);
        EXPECT_TRUE(AttManagerDependencyHandler::CachedData()) << "every input known in this run";
        // Clears the first pass and rebuilds the pump, configuration, consent and bindings, so the
        // second pass starts from new objects. It also runs after the last pass, which leaves a
        // working state for TearDown.
        testing::ResetLibraryState();
        pump.emplace();
        engine::GameObject::Create("Main").AddComponent<AppDeclinationManager>();
        ConsentManager::CreateInstance()->Initialize();
        PlayerDataModuleBindings::Install();
    }
}

} // namespace
} // namespace korvet

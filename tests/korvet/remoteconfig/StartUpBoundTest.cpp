/*
 * Runs the whole start-up sequence with the remote-configuration bindings installed and checks
 * that neither a silent fetch nor a failed dependency check can hold it up. Each test sets its
 * fault first, starts the initializer, then alternates between waiting for the SDK's callback
 * thread and running one frame until the start-up reports its end. The loops stop after 40 frames,
 * so a start-up that hangs fails the test instead of blocking it.
 */
#include "korvet/remoteconfig/RemoteConfigModuleBindings.h"

#include "engine/core/GameObject.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/web/FileCache.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/debugmenu/DebugMenuRemoteConfig.h"
#include "korvet/remoteconfig/FirebaseServices.h"
#include "sdk/common/CallbackThread.h"
#include "sdk/platform/DependencyCheck.h"
#include "tests/korvet/remoteconfig/RemoteConfigFixture.h"

using korvet::ModuleStatus;
using korvet::RemoteConfigSystem;

namespace {

class RemoteConfigStartUp : public korvet::testing::RemoteConfigTest {
protected:
    void SetUp() override
    {
        // The base resets the engine and creates the frame pump, so the bindings and the Main
        // object must come after it or they would be lost in the reset.
        RemoteConfigTest::SetUp();
        korvet::KorvetModuleBindings::ResetForTests();
        korvet::RemoteConfigModuleBindings::Install();
        korvet::NetworkReachability::SetForTests(false);
        korvet::FileCache::SetRootForTests(cache.Path());
        engine::GameObject::Create("Main").AddComponent<korvet::AppDeclinationManager>();
    }
    void TearDown() override
    {
        // Waits for callbacks still on the way before the state they may touch is reset. The base
        // class comes last, as it resets the engine beneath everything else.
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        korvet::KorvetModuleBindings::ResetForTests();
        korvet::DebugMenuRemoteConfig::ResetForTests();
        korvet::FirebaseDependencies::ResetForTests();
        korvet::FirebaseToken::ResetForTests();
        korvet::KorvetInitializer::ResetForTests();
        RemoteConfigTest::TearDown();
    }
    korvet::testing::TempDir cache;
};

} // namespace

TEST_F(RemoteConfigStartUp, AFetchThatNeverAnswersEndsAtTheBoundAndTheStartUpGoesOn)
{
    sdk::RemoteConfig::SetScript({sdk::Outcome::Hang, {}});
    korvet::KorvetInitializer& initializer =
        engine::GameObject::Create("KorvetInitializer").AddComponent<korvet::KorvetInitializer>(false);
    initializer.Initialize();
    int notifications = 0;
    bool subscribed = false;
    for (int frame = 0; frame < 40 && !initializer.AsyncInitialized; ++frame) {
        // The start-up creates the module itself during some frame, so the test looks for it on
        // each pass and subscribes once, as soon as it exists.
        if (RemoteConfigSystem* module = RemoteConfigSystem::Instance(); module && !subscribed) {
            module->OnConfigReady().Add([&notifications] { ++notifications; });
            subscribed = true;
        }
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        // A step of 1.0 per frame lets the bound pass within the 40 frames; the next test needs no
        // timeout and takes 0.1.
        pump->Run(1, 1.0);
    }
    RunFrames(2);
    ASSERT_TRUE(initializer.AsyncInitialized);
    RemoteConfigSystem* module = RemoteConfigSystem::Instance();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(module->InitialFetchDone());
    EXPECT_FALSE(module->FetchSuccess());
    EXPECT_EQ(module->Status(), ModuleStatus::Warning);
    EXPECT_EQ(notifications, 1);
}

TEST_F(RemoteConfigStartUp, AFaultedDependencyCheckIsAnErrorAndTheStartUpGoesOn)
{
    // The fault concerns only the dependency check. Its module ends in Error, while the
    // configuration fetch still succeeds.
    sdk::DependencyCheck::SetFaultForTests(true);
    korvet::KorvetInitializer& initializer =
        engine::GameObject::Create("KorvetInitializer").AddComponent<korvet::KorvetInitializer>(false);
    initializer.Initialize();
    for (int frame = 0; frame < 40 && !initializer.AsyncInitialized; ++frame) {
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        // The fetch answers in this test, so its worker can be waited for as well.
        sdk::RemoteConfig::WaitIdle(std::chrono::seconds(10));
        pump->Run(1, 0.1);
    }
    ASSERT_TRUE(initializer.AsyncInitialized);
    ASSERT_NE(korvet::FirebaseDependencies::Instance(), nullptr);
    EXPECT_EQ(korvet::FirebaseDependencies::Instance()->Status(), ModuleStatus::Error);
    EXPECT_TRUE(RemoteConfigSystem::Instance()->FetchSuccess());
}

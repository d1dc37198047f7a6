#include "korvet/remoteconfig/FirebaseServices.h"

#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/remoteconfig/RemoteConfigSystemFake.h"
#include "sdk/common/CallbackThread.h"
#include "sdk/platform/DependencyCheck.h"
#include "sdk/platform/InstanceToken.h"
#include "tests/korvet/remoteconfig/RemoteConfigFixture.h"

using korvet::FirebaseDependencies;
using korvet::FirebaseToken;
using korvet::ModuleStatus;

namespace {

class FirebaseServices : public korvet::testing::RemoteConfigTest {
protected:
    void SetUp() override
    {
        RemoteConfigTest::SetUp();
        korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(&remote);
    }
    void TearDown() override
    {
        // Waits first, so that no callback is still running when the locator and the modules are
        // reset below.
        sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
        korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(nullptr);
        FirebaseDependencies::ResetForTests();
        FirebaseToken::ResetForTests();
        RemoteConfigTest::TearDown();
    }
    // Frames of `seconds`, letting the stand-ins' callbacks land between them.
    void Run(int frames, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i) {
            // The wait comes before the frame, so that a result already on its way is there when
            // the frame runs. Ten seconds is a limit, not a delay. The frame length sets the
            // simulated time: Run(8, 0.25) covers two seconds.
            sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
            pump->Run(1, seconds);
        }
    }
    korvet::RemoteConfigSystemFake remote;
};

} // namespace

TEST_F(FirebaseServices, TheDependencyCheckEndsReadyOrErrorAndNeverThrows)
{
    struct Case {
        const char* name;
        sdk::Outcome outcome;
        bool fault;
        ModuleStatus expected;
        const char* logged;
    };
    // The faulted row scripts a success, so its Error can only come from the fault. Both failures
    // still count as a completed initialization, so code waiting for the module is not held up.
    const std::vector<Case> cases{
        {"available", sdk::Outcome::Succeed, false, ModuleStatus::Ready, nullptr},
        {"unavailable", sdk::Outcome::Fail, false, ModuleStatus::Error, "Firebase initialization failed"},
        {"faulted", sdk::Outcome::Succeed, true, ModuleStatus::Error, "Firebase dependency check failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseDependencies::ResetForTests();
        // Script and fault are both set in each row, even when the fault is false, so no row
        // depends on the one before.
        sdk::DependencyCheck::SetScript({c.outcome, {}});
        sdk::DependencyCheck::SetFaultForTests(c.fault);
        korvet::testing::LogLines log;
        FirebaseDependencies& module = *FirebaseDependencies::CreateInstance();
        module.Initialize();
        Run(2);
        EXPECT_EQ(module.Status(), c.expected);
        EXPECT_TRUE(module.InitializationCompleted());
        EXPECT_EQ(module.HasFirebaseApp(), c.expected == ModuleStatus::Ready);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST_F(FirebaseServices, TheTokenIsRequestedOnceTheConfigurationIsReadyAndAnnouncedOnTheMainThread)
{
    FirebaseToken& module = *FirebaseToken::CreateInstance();
    int announced = 0;
    module.TokenIdReady.Add([&announced] { ++announced; });
    module.Initialize();
    Run(3);
    // Three frames without a request show that the module is waiting; the notification that
    // follows is what starts it.
    EXPECT_EQ(sdk::InstanceToken::RequestCount(), 0);
    remote.NotifyInitializationFinish();
    Run(3);
    EXPECT_EQ(sdk::InstanceToken::RequestCount(), 1);
    EXPECT_EQ(module.Status(), ModuleStatus::Ready);
    EXPECT_EQ(module.FirebaseTokenID(), sdk::InstanceToken::CurrentToken());
    EXPECT_EQ(module.FirebaseTokenID().size(), 32u);   // random, kept in the data directory
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(korvet::FirebaseUtils::TokenText(), "fUID_Token " + module.FirebaseTokenID());
}

TEST_F(FirebaseServices, AFailedRequestIsRetriedWhileOnlineAndStopsOfflineAfterOneRequest)
{
    sdk::InstanceToken::SetScript({sdk::Outcome::Fail, {}});
    korvet::NetworkReachability::SetForTests(false);
    FirebaseToken& module = *FirebaseToken::CreateInstance();
    // Marks the fetch as already over, so Initialize can make the request without waiting for a
    // notification.
    remote.initialFetchDone = true;
    module.Initialize();
    // Two and a half simulated seconds bring no second request while offline, and the module stays
    // Initializing instead of ending in Error.
    Run(10, 0.25);
    EXPECT_EQ(sdk::InstanceToken::RequestCount(), 1);
    EXPECT_EQ(module.Status(), ModuleStatus::Initializing);
    EXPECT_EQ(korvet::FirebaseUtils::TokenText(), "fUID_Token Failed");

    // The offline module is released and its object destroyed before the next one starts, so its
    // requests cannot mix with those counted below.
    FirebaseToken::ResetForTests();
    engine::Destroy(&module.GetGameObject());
    korvet::NetworkReachability::SetForTests(true);
    FirebaseToken& online = *FirebaseToken::CreateInstance();
    online.Initialize();
    Run(8, 0.25);
    // A lower bound, because the exact number of retries depends on how they fall on the frames.
    EXPECT_GE(sdk::InstanceToken::RequestCount(), 4);
    // With an empty script the requests succeed, so the next retry ends the loop.
    sdk::InstanceToken::SetScript({});
    Run(8, 0.25);
    EXPECT_EQ(online.Status(), ModuleStatus::Ready);
    // The count is taken after success and compared two simulated seconds later: a module that is
    // Ready must not go on asking.
    const int requests = sdk::InstanceToken::RequestCount();
    Run(8, 0.25);
    EXPECT_EQ(sdk::InstanceToken::RequestCount(), requests);
}

TEST_F(FirebaseServices, ARequestThatCannotStartIsAnErrorAndStillAnnounced)
{
    sdk::InstanceToken::SetStartFailureForTests(true);
    FirebaseToken& module = *FirebaseToken::CreateInstance();
    int announced = 0;
    module.TokenIdReady.Add([&announced] { ++announced; });
    remote.initialFetchDone = true;
    module.Initialize();
    // No frames are run here: the failure is known inside Initialize. It is announced as well, so
    // listeners do not wait for a token that will not come.
    EXPECT_EQ(module.Status(), ModuleStatus::Error);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(module.IsFetching());
}

TEST_F(FirebaseServices, WithoutARemoteConfigurationTheTokenModuleIsAnError)
{
    // Without a configuration there is nothing to wait for, so the module must report Error at
    // once instead of staying in initialization.
    korvet::ServiceLocator<korvet::IRemoteConfigSystem>::SetInstance(nullptr);
    FirebaseToken& module = *FirebaseToken::CreateInstance();
    module.Initialize();
    EXPECT_EQ(module.Status(), ModuleStatus::Error);
}

#pragma once

// The fixture of the cloud-save tests: a reset library, the thread manager that hands plugin
// answers to the main thread, an app configuration with both platform clouds switched on, and a
// platform chosen per test.

#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/threads/ThreadManager.h"
#include "korvet/playerdata/cloud/CloudPlatform.h"
#include "korvet/playerdata/cloud/DataCloud.h"
#include "korvet/playerdata/cloud/IosCloud.h"
#include "tests/korvet/support/LibraryTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"

namespace korvet::testing {

class CloudTest : public LibraryTest {
public:
    // A cloud save on its own object over the device's store and bridges, initialized.
    static DataCloud& StartDataCloud(const CloudDevice& device)
    {
        DataCloud& cloud = engine::GameObject::Create("Korvet - DataCloud").AddComponent<DataCloud>();
        cloud.UseDevice(device);
        cloud.Initialize();
        return cloud;
    }

protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        ThreadManager::Create();
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        CloudPlatforms::SetForTests(std::nullopt);
        IosCloud::ResetForTests();
        DataCloud::ResetForTests();
    }
    using LibraryTest::RunFrames;
    void RunFrames(int frames, double seconds) { pump->Run(frames, seconds); }

    void UsePlatform(CloudPlatform platform, bool cloudEnabled = true)
    {
        CloudPlatforms::SetForTests(platform);
        if (!AppDeclinationManager::Instance()) engine::GameObject::Create("AppDeclinationManager").AddComponent<AppDeclinationManager>();
        auto android = std::make_unique<AppDeclinationAndroid>();
        android->GoogleDriveEnabled = cloudEnabled;
        auto ios = std::make_unique<AppDeclinationIOS>();
        ios->iCloudEnabled = cloudEnabled;
        AppDeclinationManager::Instance()->SetAssets(std::move(android), std::move(ios));
    }
};

} // namespace korvet::testing

/*
 * Gives the cross-promotion tests a known starting state and test doubles for the outside world.
 * SetUp clears the shared singletons, adds the app configuration and catches URL launches in
 * openedUrls; TearDown clears them again. Tests feed entries made by Entry into the module and
 * read back what ListedApps and the recording analytics noted.
 */
#pragma once

// Cross-promotion tests: a fresh engine and library, the app configuration of the shipped assets
// (bundle id "com.example.korvet.solitaire", store id "0000000000"), installed apps by list.

#include "engine/core/GameObject.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/crosspromo/CrossPromo.h"
#include "korvet/crosspromo/CrossPromoServices.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/native/Native.h"
#include "tests/korvet/support/LibraryTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace korvet::testing {

class ListedApps : public IDeviceApps {
public:
    std::vector<std::string> installed;
    std::vector<std::string> runs;
    std::vector<std::string> storePages;
    bool IsInstalled(const std::string& appId) override
    {
        return std::find(installed.begin(), installed.end(), appId) != installed.end();
    }
    bool IsExternalAppInstalled(const std::string& appId) override { return IsInstalled(appId); }
    void OpenInNativeStore(const std::string& appId) override { storePages.push_back(appId); }
    // The attempt is recorded even when the app is missing, so an empty runs list proves that Run
    // was not called at all.
    bool Run(const std::string& appId) override
    {
        runs.push_back(appId);
        return IsInstalled(appId);
    }
    bool IsFacebookMessengerInstalled() override { return false; }
    bool IsWhatsappInstalled() override { return false; }
};

class CrossPromoTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Runs before the configuration object is created, so the test starts from reset
        // singletons.
        Reset();
        engine::GameObject::Create("Main").AddComponent<AppDeclinationManager>();
        // Store pages are caught, never handed to the desktop.
        UrlOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
            // The URL is taken from the last argument, so argv must not be empty.
            openedUrls.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override
    {
        Reset();
        // The launcher captured this fixture and must not outlive it.
        UrlOpener::SetLauncherForTests(nullptr);
        LibraryTest::TearDown();
    }
    std::vector<std::string> openedUrls;
    static void Reset()
    {
        CrossPromo::ResetForTests();
        DeviceApps::ResetForTests();
        DeviceAppsFactory::ResetForTests();
        CrossPromoServices::ResetForTests();
        Native::ResetForTests();
    }
    // Entry("app1", "track1") gives the icon "icon_app1", the path "CrossPromo/Icons/icon_app1"
    // and the name "App app1".
    static GameEntry Entry(const std::string& id, const std::string& trackId = "")
    {
        return GameEntry{id, "icon_" + id, "CrossPromo/Icons/icon_" + id, trackId, "App " + id, ""};
    }
    static std::vector<std::string> Ids(const std::vector<GameEntry>& entries)
    {
        std::vector<std::string> ids;
        for (const GameEntry& entry : entries) ids.push_back(entry.Id);
        return ids;
    }
    // The reference cast throws std::bad_cast if some other analytics object is installed.
    RecordingCrossPromoAnalytics& Analytics() { return dynamic_cast<RecordingCrossPromoAnalytics&>(CrossPromoServices::Analytics()); }
};

} // namespace korvet::testing

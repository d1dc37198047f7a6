/*
 * Checks how the library finds, launches and links to other apps on Android, iOS and the desktop.
 * The Android and iOS classes run against fakes that hold the installed apps and record each
 * question and launch, so a test can tell a cached answer from a fresh one. The later tests cover
 * the choice of class by platform and the path of a store link through the attribution SDK, whose
 * callback arrives by way of a callback thread.
 */
#include "tests/korvet/crosspromo/CrossPromoFixture.h"

#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/web/UrlOpener.h"
#include "sdk/attribution/Attribution.h"
#include "sdk/common/CallbackThread.h"

#include <chrono>

#include <map>
#include <set>
#include <stdexcept>

using namespace korvet;
using korvet::testing::CrossPromoTest;
using korvet::testing::ListedApps;
using korvet::testing::LogLines;

namespace {

class FakePackageManager : public IPackageManager {
public:
    std::set<std::string> installed;
    std::vector<std::string> asked;
    std::vector<LaunchIntent> started;
    bool failing = false;
    std::optional<LaunchIntent> GetLaunchIntentForPackage(const std::string& appId) override
    {
        // Recorded before the failure and the lookup, so a question that throws or misses still
        // counts.
        asked.push_back(appId);
        if (failing) throw std::runtime_error("no activity");
        if (!installed.count(appId)) return std::nullopt;
        return LaunchIntent{appId, {}};
    }
    bool StartActivityForResult(const LaunchIntent& intent) override
    {
        started.push_back(intent);
        return true;
    }
};

class FakeSchemes : public IUrlSchemes {
public:
    std::set<std::string> openable;
    std::vector<std::string> asked, opened;
    bool CanOpenUrl(const std::string& url) override
    {
        asked.push_back(url);
        return openable.count(url) > 0;
    }
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

// The fake is shared with the AndroidApps under test, which lets a test install or remove packages
// after the object has been built.
class InstalledApps : public CrossPromoTest {
protected:
    std::shared_ptr<FakePackageManager> packages = std::make_shared<FakePackageManager>();
    std::vector<std::string> opened;
    AndroidApps Android()
    {
        // The opener writes to this fixture's opened list, so the returned object must not outlive
        // the test.
        return AndroidApps(packages, packages, [this](const std::string& url) {
            opened.push_back(url);
            return true;
        }, "com.example.korvet.solitaire");
    }
};

} // namespace

TEST_F(InstalledApps, AndroidAsksAgainAfterAMissAndKeepsWhatItFound)
{
    AndroidApps apps = Android();
    EXPECT_FALSE(apps.IsInstalled("com.x"));
    packages->installed.insert("com.x");          // installed after the first question
    EXPECT_TRUE(apps.IsInstalled("com.x"));
    packages->installed.erase("com.x");           // removed: the found intent is kept
    EXPECT_TRUE(apps.IsInstalled("com.x"));
    EXPECT_TRUE(apps.Run("com.x"));
    // Four calls led to two questions: the miss and the first hit. The IsInstalled after the
    // removal and the Run were both answered from the kept intent.
    EXPECT_EQ(packages->asked, (std::vector<std::string>{"com.x", "com.x"}));
    ASSERT_EQ(packages->started.size(), 1u);
    // The fake returns an intent without categories, so the launcher category was added by
    // AndroidApps before the start.
    EXPECT_EQ(packages->started[0].categories, (std::vector<std::string>{AndroidApps::Launcher}));
    EXPECT_FALSE(apps.IsInstalled(""));
    EXPECT_FALSE(apps.Run(""));
    EXPECT_FALSE(apps.Run("com.absent"));
}

// Unlike IsInstalled, these queries follow a removal at once: WhatsApp is found, the set is
// cleared, and the next answer is already false.
TEST_F(InstalledApps, AndroidExternalQueriesAreNeverCachedAndAFailureIsFalse)
{
    AndroidApps apps = Android();
    packages->installed.insert("com.whatsapp");
    EXPECT_TRUE(apps.IsWhatsappInstalled());
    packages->installed.clear();
    EXPECT_FALSE(apps.IsWhatsappInstalled());
    EXPECT_FALSE(apps.IsFacebookMessengerInstalled());
    LogLines log;
    // From here the fake throws std::runtime_error("no activity"). The query must swallow it,
    // answer false and log "exception" directly followed by the message.
    packages->failing = true;
    EXPECT_FALSE(apps.IsExternalAppInstalled("com.whatsapp"));
    EXPECT_TRUE(log.Contains("exceptionno activity"));
}

TEST_F(InstalledApps, TheStorePageCarriesTheIdAndThisAppAsReferrer)
{
    AndroidApps apps = Android();
    apps.OpenInNativeStore("");
    apps.OpenInNativeStore("com.example.korvet.sudoku");
    // One URL after two calls: the empty id opened nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://example.com/store/details?id=com.example.korvet.sudoku&referrer=com.example.korvet.solitaire"}));
    ListedApps listed;
    // "com.y" is not in the list, so the helper goes to the store. The empty runs list shows that
    // it does not try Run first.
    DeviceAppsHelper::OpenInStoreOrRun(listed, "com.y");
    EXPECT_EQ(listed.storePages, (std::vector<std::string>{"com.y"}));
    EXPECT_TRUE(listed.runs.empty());
}

TEST_F(InstalledApps, IosAsksForTheSchemeUrlAndNeverOpensAStore)
{
    auto schemes = std::make_shared<FakeSchemes>();
    schemes->openable.insert("whatsapp://");
    IosApps apps(schemes);
    EXPECT_FALSE(apps.IsInstalled("x"));
    EXPECT_TRUE(apps.IsWhatsappInstalled());
    EXPECT_FALSE(apps.Run("x"));
    EXPECT_TRUE(apps.Run("whatsapp"));
    apps.OpenInNativeStore("x");
    EXPECT_EQ(schemes->asked.front(), "x://");
    // Only "whatsapp" was openable. Run("x") and OpenInNativeStore("x") left no trace here.
    EXPECT_EQ(schemes->opened, (std::vector<std::string>{"whatsapp://"}));
    EXPECT_FALSE(apps.IsInstalled(""));
}

TEST_F(InstalledApps, TheFactoryChoosesByPlatformAndTheDesktopList)
{
    EXPECT_NE(dynamic_cast<DummyDeviceApps*>(DeviceAppsFactory::Create().get()), nullptr);
    DeviceAppsFactory::SetInstalledAppsOverride(std::vector<std::string>{"a", "b"});
    // Keeps the object alive while the raw editor pointer below is in use.
    std::unique_ptr<IDeviceApps> desktop = DeviceAppsFactory::Create();
    auto* editor = dynamic_cast<EditorDeviceApps*>(desktop.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsInstalled("b"));
    EXPECT_FALSE(editor->IsInstalled("c"));
    EXPECT_TRUE(editor->Run("a"));
    EXPECT_FALSE(editor->Run("c"));
    // The desktop list is still set, yet the platform decides: Android and iPad get their own
    // classes.
    Native::SetPlatform(Native::Platform::Android);
    EXPECT_NE(dynamic_cast<AndroidApps*>(DeviceAppsFactory::Create().get()), nullptr);
    Native::SetPlatform(Native::Platform::IPad);
    EXPECT_NE(dynamic_cast<IosApps*>(DeviceAppsFactory::Create().get()), nullptr);
}

TEST_F(InstalledApps, AStoreClickThroughTheAttributionSdkLeadsToTheConfiguredStorePage)
{
    KorvetModuleBindings::ResetForTests();
    CrossPromo::InstallModuleBindings();
    KorvetInitializer& initializer = engine::GameObject::Create("KorvetInitializer").AddComponent<KorvetInitializer>(false);
    // Runs the initializer bound to the "DeviceApps" module by hand, before the SDK starts, so
    // that the store link below can come out in the configured form.
    KorvetModuleBindings::Get("DeviceApps").initialize(initializer);
    sdk::Attribution::InitSdk("key", "com.example.korvet.solitaire", nullptr);
    sdk::Attribution::StartSdk();
    std::string link;
    // The callback writes to the local link by reference, so the test has to wait for the callback
    // thread before it reads link or returns.
    sdk::Attribution::AttributeAndOpenStore("com.example.korvet.chess", "campaign", {}, [&link](const std::string& callback, const std::string& payload) {
        if (callback == "onOpenStoreLinkGenerated") link = payload;
    });
    sdk::CallbackThread::Shared().WaitIdle(std::chrono::seconds(10));
    EXPECT_EQ(link, "https://example.com/store/details?id=com.example.korvet.chess&referrer=com.example.korvet.solitaire");
    sdk::Attribution::ResetForTests();
    KorvetModuleBindings::ResetForTests();
    KorvetInitializer::ResetForTests();
}

/*
 * Drives the sharing manager through JSON configurations and checks which share-sheet call comes
 * out, with which target, text and picture. Text goes in through ApplyRemoteConfig, a share
 * follows, and the tests read back what sdk::ShareSheet recorded. The manager, the sheet, the app
 * registry, the platform and the language are process-wide, so the fixture resets them before and
 * after each test. It then installs a fake app registry, Android and country DE; tests that need
 * another platform, country or language set it before they share.
 */
#include "game/view/sharing/SharingManager.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "korvet/crosspromo/DeviceApps.h"
#include "korvet/native/Native.h"
#include "sdk/share/ShareSheet.h"
#include "tests/korvet/support/LibraryTest.h"

#include <string>
#include <vector>

using solitaire::SharingManager;
using Share = sdk::ShareSheet::Share;

namespace {

// Device-app lookup whose answers come from two switches, so a test decides what is installed
// without a real device.
struct FakeApps : korvet::IDeviceApps {
    bool messenger = false, whatsapp = false;
    std::vector<std::string> asked;
    bool IsInstalled(const std::string& id) override { return IsExternalAppInstalled(id); }
    bool IsExternalAppInstalled(const std::string& id) override
    {
        asked.push_back(id);
        // Android package names and iOS URL schemes lead to the same switch, so one fake serves
        // both platforms. An id that is neither Messenger's nor WhatsApp's counts as not
        // installed.
        return (id == "com.facebook.orca" || id == "fb-messenger") ? messenger : (id == "com.whatsapp" || id == "whatsapp") && whatsapp;
    }
    void OpenInNativeStore(const std::string&) override {}
    bool Run(const std::string&) override { return false; }
    bool IsFacebookMessengerInstalled() override { return messenger; }
    bool IsWhatsappInstalled() override { return whatsapp; }
};

class Sharing : public korvet::testing::LibraryTest {
protected:
    // Reset has to come before the fake, the platform and the country are put in place, because it
    // clears those same settings.
    void SetUp() override
    {
        LibraryTest::SetUp();
        Reset();
        // The registry is given the address of a fixture member, so it must be reset in TearDown,
        // before the fixture is destroyed.
        korvet::DeviceApps::SetInstance(&apps);
        korvet::Native::SetPlatform(korvet::Native::Platform::Android);
        korvet::Native::SetCountryCodeSetting("DE");
    }
    void TearDown() override
    {
        Reset();
        LibraryTest::TearDown();
    }
    // Returns the shared state to a known start: no configuration, no recorded shares, no country
    // setting, English as the system language. It installs no fake, so code that calls it in
    // mid-test must set up apps, platform and country again.
    static void Reset()
    {
        SharingManager::ResetForTests();
        sdk::ShareSheet::ResetForTests();
        korvet::DeviceApps::ResetForTests();
        korvet::Native::SetCountryCodeSetting(std::nullopt);
        korvet::Native::ResetForTests();
        engine::Application::SetSystemLanguageForTests(engine::SystemLanguage::English);
    }
    // Checks that the text was accepted, so a slip in a test's JSON fails here with the text
    // printed instead of showing up later as an odd route. The result is the shared instance: a
    // second call reconfigures the same object.
    static SharingManager& Configured(const std::string& json)
    {
        SharingManager& manager = SharingManager::Instance();
        manager.ApplyRemoteConfig(json);
        EXPECT_TRUE(manager.IsAvailable()) << json;
        return manager;
    }
    // The count check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value. Execution therefore goes on after a failure, and the blank Share keeps back() from
    // being called on an empty vector.
    static Share Only()
    {
        const auto shares = sdk::ShareSheet::Shares();
        EXPECT_EQ(shares.size(), 1u);
        return shares.empty() ? Share{} : shares.back();
    }
    FakeApps apps;
};

// Names no app list, so the routes taken with it come from the manager's own order, which for DE
// puts WhatsApp before Messenger.
constexpr const char* Linked = R"({"AppLink":"https://example.com/solitaire","SharingMessages":["Try it!"]})";

} // namespace

// Nothing is shared without a configuration, yet the callback still runs, so a caller that waits
// for it can go on. The message is then the default text with no link after it.
TEST_F(Sharing, WithoutAConfigurationOnlyTheCallbackRuns)
{
    int calls = 0;
    SharingManager::Instance().Share({}, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk::ShareSheet::Shares().empty());
    EXPECT_TRUE(SharingManager::Instance().IsScoreSharingEnabled());
    EXPECT_EQ(SharingManager::Instance().CreateSharingMessage(), "Please check this app: ");
}

// Each row makes one share on Android. With the linked configuration in DE, both apps installed
// lead to com.whatsapp with a picture; without WhatsApp the share goes to com.facebook.orca as
// text, and with neither app the chooser opens.
TEST_F(Sharing, TheAppListRoutesTheShare)
{
    struct Case {
        const char* name;
        const char* country;
        const char* json;
        bool messenger, whatsapp;
        const char* call;
        // Empty for the chooser, which is not aimed at one package.
        const char* target;
        // False in the Messenger rows only; WhatsApp and the chooser are expected to carry the
        // picture.
        bool withPicture;
    };
    const Case cases[] = {
        {"US, Messenger installed: Messenger, text only", "US", Linked, true, false, "NativeShare", "com.facebook.orca", false},
        {"elsewhere WhatsApp missing: Messenger", "DE", Linked, true, false, "NativeShare", "com.facebook.orca", false},
        {"elsewhere WhatsApp first, with the picture", "DE", Linked, true, true, "NativeShare", "com.whatsapp", true},
        {"neither installed: the chooser", "DE", Linked, false, false, "OpenChooser", "", true},
        {"a one-entry list whose app is missing: the chooser", "DE", R"({"SharingAppPriority":["whatsapp"]})", true, false, "OpenChooser", "", true},
        // Mended: a Messenger entry without a link gives way instead of sharing nothing.
        {"facebook without a link falls to WhatsApp", "US", R"({"SharingMessages":["x"]})", true, true, "NativeShare", "com.whatsapp", true},
        {"facebook without a link, nothing else: the chooser", "US", R"({"SharingAppPriorityUS":["facebook"]})", true, true, "OpenChooser", "", true},
        // Mended: names are matched by containment everywhere, and unknown names give way.
        {"a name containing whatsapp is WhatsApp", "DE", R"({"SharingAppPriority":["com.whatsapp.w4b"]})", false, true, "NativeShare", "com.whatsapp", true},
        {"an unknown name gives way to the chooser", "DE", R"({"SharingAppPriority":["telegram"]})", true, true, "OpenChooser", "", true},
        {"twitter has no Android route", "DE", R"({"SharingAppPriority":["twitter","whatsapp"]})", false, true, "NativeShare", "com.whatsapp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a reset per row, the shares of earlier rows would pile up and Only() would find
        // more than one. The set-up steps are repeated after it because the reset undoes them.
        Reset();
        korvet::DeviceApps::SetInstance(&apps);
        korvet::Native::SetPlatform(korvet::Native::Platform::Android);
        korvet::Native::SetCountryCodeSetting(std::string(c.country));
        apps.messenger = c.messenger;
        apps.whatsapp = c.whatsapp;
        int started = 0;
        Configured(c.json).Share({1, 2, 3}, [&] { ++started; });
        // The callback must run exactly once whichever route the row takes.
        EXPECT_EQ(started, 1);
        const Share share = Only();
        EXPECT_EQ(share.call, c.call);
        EXPECT_EQ(share.target, c.target);
        EXPECT_EQ(share.imageBytes > 0, c.withPicture);
    }
}

// On iPhone the listed apps are tried in order until a post succeeds, and failed attempts are
// recorded too. WhatsApp and Twitter fail, so Instagram is the third record. In the second half
// the only listed app fails, which leaves two records, the last being the activity sheet.
TEST_F(Sharing, AFailedIosPostTriesTheRestThenTheActivitySheet)
{
    korvet::Native::SetPlatform(korvet::Native::Platform::IPhone);
    apps.messenger = apps.whatsapp = true;
    sdk::ShareSheet::SetPostFailsForTests("PostWhatsapp", true);
    sdk::ShareSheet::SetPostFailsForTests("PostTwitter", true);
    // Picture and callback are both empty, so this run also covers a share made without either.
    Configured(R"({"AppLink":"L","SharingAppPriority":["whatsapp","twitter","instagram"]})").Share({}, {});
    auto shares = sdk::ShareSheet::Shares();
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[0].call, "PostWhatsapp");
    EXPECT_EQ(shares[1].call, "PostTwitter");
    EXPECT_EQ(shares[2].call, "PostInstagram");
    EXPECT_NE(shares[2].text.find("\nL"), std::string::npos);
    EXPECT_GT(shares[2].imageBytes, 0u) << "a picture of the screen stands in for a missing one";

    // Clears the three recorded shares so that the next count starts from zero; the WhatsApp
    // failure is set again after it.
    sdk::ShareSheet::ResetForTests();
    sdk::ShareSheet::SetPostFailsForTests("PostWhatsapp", true);
    SharingManager::Instance().ApplyRemoteConfig(R"({"SharingAppPriority":["whatsapp"]})");
    SharingManager::Instance().Share({}, {});
    shares = sdk::ShareSheet::Shares();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].call, "ShowActivitySheet");
    EXPECT_EQ(shares[1].packages.size(), 5u);
}

// An empty entry in the list stands for the default text, so this two-entry list has two valid
// results. The link follows after a blank line.
TEST_F(Sharing, TheMessageIsAConfiguredTextOrTheDefaultThenTheLink)
{
    SharingManager& manager = Configured(R"({"AppLink":"https://example.com/app","SharingMessages":["","Great game!"]})");
    bool sawDefault = false, sawOther = false;
    // Fixed seeds make the draws repeatable. Each message must be one of the two valid ones, and
    // over the twenty seeds both must turn up.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::SetSeed(static_cast<std::uint64_t>(seed));
        const std::string message = manager.CreateSharingMessage();
        sawDefault |= message == "Please check this app: \n\nhttps://example.com/app";
        sawOther |= message == "Great game!\n\nhttps://example.com/app";
        EXPECT_TRUE(message == "Please check this app: \n\nhttps://example.com/app" || message == "Great game!\n\nhttps://example.com/app") << message;
    }
    EXPECT_TRUE(sawDefault && sawOther);
    EXPECT_EQ(manager.GetPopupTitle(), "Share Via");
    EXPECT_EQ(manager.GetSubject(), engine::Application::ProductName());
}

// French matches the pattern "Fre"; German matches no pattern and takes the Default entry. The
// second answer changes without a new configuration, so the list has to be looked up by the
// current language at each call.
TEST_F(Sharing, TheChooserListFollowsTheSystemLanguage)
{
    SharingManager& manager = Configured(
        R"({"CountryConfigs":[{"SystemLangPattern":"Fre","SharingAppPriority":["fr.app"]},)"
        R"({"SystemLangPattern":"Default","SharingAppPriority":["any.app"]}]})");
    engine::Application::SetSystemLanguageForTests(engine::SystemLanguage::French);
    EXPECT_EQ(manager.GetPriorityList(), std::vector<std::string>{"fr.app"});
    engine::Application::SetSystemLanguageForTests(engine::SystemLanguage::German);
    EXPECT_EQ(manager.GetPriorityList(), std::vector<std::string>{"any.app"});
    manager.Share({}, {});
    EXPECT_EQ(Only().packages, std::vector<std::string>{"any.app"});
}

// The type and id markers in the first text are ignored and its ordinary fields are read. The
// faulty texts that follow range from invalid JSON to fields of the wrong type, and each must
// leave the configuration with AppLink "A" in force.
TEST_F(Sharing, RemoteTextChoosesNoTypesAndBadTextKeepsTheConfiguration)
{
    SharingManager& manager = Configured(R"({"$type":"System.Diagnostics.Process, System","$id":"1","AppLink":"A","ShareBestScore":true})");
    EXPECT_EQ(manager.Config()->AppLink, "A");
    EXPECT_FALSE(manager.IsScoreSharingEnabled() == false);
    for (const char* bad : {"not json", "[1,2]", R"({"AppLink":5})", R"({"SharingAppPriority":"whatsapp"})", R"({"CountryConfigs":[{"$ref":"1"}, 3]})"}) {
        SCOPED_TRACE(bad);
        manager.ApplyRemoteConfig(bad);
        ASSERT_TRUE(manager.IsAvailable());
        EXPECT_EQ(manager.Config()->AppLink, "A");
    }
}

// No configuration is applied first: a custom message needs none, and neither a default text nor a
// link is added to it.
TEST_F(Sharing, ACustomMessageGoesOutAsItStands)
{
    SharingManager::Instance().ShareCustomMessage("fUID_Token abc");
    const Share share = Only();
    EXPECT_EQ(share.call, "OpenChooser");
    EXPECT_EQ(share.text, "fUID_Token abc");
    EXPECT_EQ(share.title, "Share Via");
}

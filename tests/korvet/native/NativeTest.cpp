/*
 * Checks how Native answers questions about country, platform, screen and density, and how contact
 * mails and web addresses reach the desktop's opener. The fixture swaps UrlOpener's launcher for a
 * recorder, so a mail request passes from Native through UrlOpener into a list of argument vectors
 * and no program starts. Settings are static or live in the process environment, so they outlast a
 * single test and are reset around the fixture's tests. The plain tests at the end cover address
 * filtering and the pure helpers of the Android and iOS bridges.
 */
#include "korvet/native/Native.h"

#include "engine/render/Screen.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/web/UrlOpener.h"
#include "korvet/native/NativeAndroid.h"
#include "korvet/native/NativeIos.h"
#include "korvet/native/NativePluginsInitializer.h"
#include "tests/korvet/support/LibraryTest.h"

#include <cstdlib>

using korvet::Native;
using korvet::UrlOpener;

namespace {

// Records what would be handed to the desktop's opener and answers as scripted.
class NativeTest : public korvet::testing::LibraryTest {
protected:
    // The base class is set up first and torn down last. The country is cleared in both places it
    // can be set, the environment and the setting, because either would outrank the locale.
    void SetUp() override
    {
        LibraryTest::SetUp();
        unsetenv("KV_COUNTRY");
        Native::SetCountryCodeSetting(std::nullopt);
        // The launcher captures the fixture itself, so it must not outlive it; TearDown removes it
        // for that reason.
        UrlOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
            launches.push_back(argv);
            return openerAnswer;
        });
    }
    void TearDown() override
    {
        UrlOpener::SetLauncherForTests(nullptr);
        Native::SetCountryCodeSetting(std::nullopt);
        // Tests here change the platform and the pixels-per-dp ratio, which are static state that
        // would otherwise carry into the next test.
        Native::ResetForTests();
        unsetenv("KV_COUNTRY");
        LibraryTest::TearDown();
    }
    // One entry per launch, each the full argument vector: the program first, then the address.
    std::vector<std::vector<std::string>> launches;
    bool openerAnswer = true;
};

} // namespace

TEST(NativeCountry, TheTerritoryOfTheLocaleNotTheLanguage)
{
    // Encoding and modifier are cut off, so sv_SE.utf8@euro gives SE, and lower case is raised, so
    // en_us gives US. A locale without a territory, or with one that is not two letters such as
    // pt_BRA, gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "DE"}, {"es_ES", "ES"}, {"sv_SE.utf8@euro", "SE"}, {"de_AT.UTF-8", "AT"},
        {"en_us", "US"},       {"en", ""},      {"C", ""},                 {"C.UTF-8", ""},
        {"", ""},              {"pt_BRA", ""},
    };
    for (const auto& [locale, country] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(Native::CountryFromLocale(locale), country);
    }
}

// Raises the precedence step by step: locale, then KV_COUNTRY, then the setting made in code. Each
// source stays in place when the next is added, so every answer shows which one wins.
TEST_F(NativeTest, TheCountrySettingOverridesTheLocale)
{
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Native::CountryCode(), "DE");
    setenv("KV_COUNTRY", "us", 1);
    EXPECT_EQ(Native::CountryCode(), "US");
    Native::SetCountryCodeSetting("FR");
    EXPECT_EQ(Native::CountryCode(), "FR");
    // An invalid setting still wins: the answer is empty although KV_COUNTRY holds "us" and the
    // locale names DE.
    Native::SetCountryCodeSetting("France");
    EXPECT_EQ(Native::CountryCode(), "");   // not a two-letter code: unknown
    // The fixture does not clear LC_ALL, so this test must. The checks above are EXPECT rather
    // than ASSERT, so a failed one does not skip this line.
    unsetenv("LC_ALL");
}

// Without a density setting the ratio is one, so 450 pixels are 450 dp and both conversions return
// their input.
TEST_F(NativeTest, DeviceClassAndSizesComeFromTheScreenWithDpEqualToPixels)
{
    engine::Screen::SetSize(450, 900);
    engine::Screen::SetDeviceClass(engine::DeviceClass::Phone);
    EXPECT_TRUE(Native::IsPhone());
    EXPECT_FALSE(Native::IsTablet());
    EXPECT_FLOAT_EQ(Native::ScreenWidthInDP(), 450.0f);
    EXPECT_FLOAT_EQ(Native::ScreenHeightInDP(), 900.0f);
    EXPECT_FLOAT_EQ(Native::ConvertDPToPixels(33.0f), 33.0f);
    EXPECT_FLOAT_EQ(Native::ConvertPixelsToDP(12.5f), 12.5f);
    engine::Screen::SetDeviceClass(engine::DeviceClass::Tablet);
    EXPECT_TRUE(Native::IsTablet());
    EXPECT_FALSE(Native::IsRunOnAndroid() || Native::IsRunOnIos());
    EXPECT_EQ(Native::PlatformName(), "Linux");
}

TEST_F(NativeTest, OnePlatformSettingAnswersEveryPlatformQuestion)
{
    engine::Screen::SetDeviceClass(engine::DeviceClass::Phone);
    // The android and ios columns are separate from onAndroid and onIos because the editor tells
    // them apart: it answers yes to IsAndroid but no to IsRunOnAndroid.
    struct Case {
        Native::Platform platform;
        bool android, ios, onAndroid, onIos, editor, desktop, phone, tablet;
        const char* name;
    };
    // The screen is set to Phone for all rows, yet IPad answers tablet and Editor neither, so the
    // platform can override the screen's class. None is not a desktop but still reports the name
    // Linux.
    const Case cases[] = {
        {Native::Platform::Desktop, false, false, false, false, false, true, true, false, "Linux"},
        {Native::Platform::Android, true, false, true, false, false, false, true, false, "Android"},
        {Native::Platform::IPhone, false, true, false, true, false, false, true, false, "iOS"},
        {Native::Platform::IPad, false, true, false, true, false, false, false, true, "iOS"},
        {Native::Platform::Editor, true, false, false, false, true, false, false, false, "Editor"},
        {Native::Platform::None, false, false, false, false, false, false, true, false, "Linux"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Native::SetPlatform(c.platform);
        EXPECT_EQ(Native::CurrentPlatform(), c.platform);
        EXPECT_EQ(Native::IsAndroid(), c.android);
        EXPECT_EQ(Native::IsIos(), c.ios);
        EXPECT_EQ(Native::IsRunOnAndroid(), c.onAndroid);
        EXPECT_EQ(Native::IsRunOnIos(), c.onIos);
        EXPECT_EQ(Native::IsEditor(), c.editor);
        EXPECT_EQ(Native::IsDesktop(), c.desktop);
        EXPECT_EQ(Native::IsPhone(), c.phone);
        EXPECT_EQ(Native::IsTablet(), c.tablet);
        EXPECT_EQ(Native::PlatformName(), c.name);
    }
}

// With two pixels per dp, a width of 1200 pixels is 1200 / 2 = 600 dp, and 300 dp convert back to
// 600 pixels.
TEST_F(NativeTest, ADensitySettingTurnsPixelsIntoFewerDp)
{
    engine::Screen::SetSize(1200, 2000);
    Native::SetPixelsPerDp(2.0f);
    EXPECT_FLOAT_EQ(Native::ScreenWidthInDP(), 600.0f);
    EXPECT_FLOAT_EQ(Native::ConvertPixelsToDP(600.0f), 300.0f);
    EXPECT_FLOAT_EQ(Native::ConvertDPToPixels(300.0f), 600.0f);
    Native::SetPixelsPerDp(0.0f);   // nonsense: back to one pixel per dp
    EXPECT_FLOAT_EQ(Native::ScreenWidthInDP(), 1200.0f);
}

TEST_F(NativeTest, TheMailComposerGetsAnEscapedMailtoAddressAsOneArgumentAndItsAnswerIsReported)
{
    EXPECT_TRUE(Native::OpenNativeEmailComposer("support@example.com", "Hi there + more", "line 1\nline 2 & done"));
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_EQ(launches[0].size(), 2u);
    EXPECT_EQ(launches[0][0], "xdg-open");
    // A space becomes %20 and a real plus %2B, so the two stay distinct. The line break becomes
    // %0A, and the ampersand %26 because a bare one would end the body and begin another field.
    EXPECT_EQ(launches[0][1], "mailto:support%40example.com?subject=Hi%20there%20%2B%20more&body=line%201%0Aline%202%20%26%20done");

    openerAnswer = false;   // no mail program: the two-argument form reports the failure
    auto& object = engine::GameObject::Create("Config");
    // The two-argument form takes no recipient, so the component is created before the call; the
    // address then shows up in the launched argument.
    object.AddComponent<korvet::AppDeclinationManager>();
    EXPECT_FALSE(Native::OpenNativeEmailComposer("subject", "body"));
    // This must stop the test on failure, since the next check indexes the second launch.
    ASSERT_EQ(launches.size(), 2u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check
    // and the body stays unchecked.
    EXPECT_EQ(launches[1][1].rfind("mailto:support%40example.com?subject=subject", 0), 0u);
    EXPECT_FALSE(Native::OpenContactUs());
}

TEST_F(NativeTest, ContactTemplatesAreFilledOnce)
{
    auto& object = engine::GameObject::Create("Config");
    object.AddComponent<korvet::AppDeclinationManager>();
    engine::Screen::SetSize(1280, 800);
    const std::string subject = Native::GetEmailSubject();
    // A brace left in the text would mean a placeholder was not replaced.
    EXPECT_EQ(subject.find('{'), std::string::npos) << subject;
    EXPECT_NE(subject.find("Korvet Studio"), std::string::npos);
    EXPECT_NE(subject.find(" Linux v"), std::string::npos);
    const std::string body = Native::GetEmailBody();
    EXPECT_EQ(body.find('{'), std::string::npos) << body;
    // Twelve line breaks separate the greeting from the details block.
    EXPECT_NE(body.find(":)" + std::string(12, '\n') + "Contact Us Details:\nApp Name: "), std::string::npos);
    EXPECT_NE(body.find("Screen Dimension: 1280 x 800 pixels"), std::string::npos);
    EXPECT_NE(body.back(), '\n');
}

// The scheme decides and its case does not matter. An address with a line break is refused even
// after https, and --help is refused because the opener could take it for an option.
TEST(UrlOpener, OnlyWebAndMailAddressesAreOpened)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/terms", true}, {"HTTP://example.com", true}, {"mailto:a@b.c", true},
        {"file:///etc/passwd", false},       {"javascript:alert(1)", false}, {"ftp://x", false},
        {"--help", false},                   {"https://x\n--y", false},    {"", false},
    };
    std::vector<std::string> opened;
    UrlOpener::SetLauncherForTests([&](const std::vector<std::string>& argv) {
        // The address is the second argument; at() throws if the launcher is ever called without
        // one.
        opened.push_back(argv.at(1));
        return true;
    });
    for (const auto& [url, allowed] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UrlOpener::Open(url), allowed);
    }
    // Three of the nine cases are allowed, so a refused address never gets as far as the launcher.
    EXPECT_EQ(opened.size(), 3u);
    // The launcher refers to a local variable and no fixture removes it, so it has to go before
    // the test returns.
    UrlOpener::SetLauncherForTests(nullptr);
    // This calls the process-starting function directly, past the launcher hook: a program that
    // does not exist must give false.
    EXPECT_FALSE(UrlOpener::SpawnAndWait({"/nonexistent/opener", "https://x"}));
}

TEST(NativeBridges, DeviceModelsSplitTextsAndTabletSizes)
{
    EXPECT_EQ(korvet::NativeIos::DeviceModelsConvertor().size(), 56u);
    EXPECT_EQ(korvet::NativeIos::DeviceModelName("iPhone9,3"), "iPhone 7");
    // An identifier missing from the table comes back unchanged.
    EXPECT_EQ(korvet::NativeIos::DeviceModelName("iPhone15,2"), "iPhone15,2");
    // An empty piece between two separators is kept, but an empty or null text gives no pieces at
    // all rather than one empty piece.
    EXPECT_EQ(korvet::NativeIosBridge::UnpackStringArray("a;;b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(korvet::NativeIosBridge::UnpackStringArray("").empty());
    EXPECT_TRUE(korvet::NativeIosBridge::UnpackStringArray(nullptr).empty());
    // 600 is still not a tablet and 601 is; the larger side of 900 does not help the first case.
    EXPECT_FALSE(korvet::NativeAndroid::IsTabletSize(600.0f, 900.0f));
    EXPECT_TRUE(korvet::NativeAndroid::IsTabletSize(601.0f, 900.0f));
    // Outside their own platform these calls throw instead of returning a made-up answer.
    EXPECT_THROW(korvet::NativeAndroid::GetCountryCode(), std::logic_error);
    EXPECT_THROW(korvet::NativeIos::IsIPhone(), std::logic_error);
}

#pragma once

// Platform facts for the game and the library: platform flags, the device's country, phone or
// tablet, the screen in density-independent points, the device model, network reachability and
// the contact mail composer. Every operation is static, main thread, and returns at once.
//
// On the desktop: the country is the territory of the first locale category that names one
// (LC_ALL, LC_ADDRESS, LC_TIME, LC_MONETARY, then LANG: "de_DE.UTF-8" gives "DE"), unless the
// setting (SetCountryCodeSetting, or the environment variable KV_COUNTRY) names one; an unknown
// country is the empty text. The other categories' territories and the time zone's region are
// kept as further evidence of where the user lives (the consent rules weigh them). Phone or tablet and the screen size come from the engine's screen
// facts, one dp is one pixel, and mail goes to the desktop's opener as a mailto address.
//
// Which platform the code runs as is one run-time setting, read by every platform question: the
// program leaves it at Desktop; tests set Android, iPhone, iPad, the editor (an Android build
// target run inside the editor) or None (no platform any service knows).

#include <optional>
#include <string>
#include <vector>

namespace korvet {

class Native {
public:
    enum class Platform { Desktop, Android, IPhone, IPad, Editor, None };

    // ---- Platform ----
    static Platform CurrentPlatform();
    static void SetPlatform(Platform platform);
    static bool IsAndroid();        // the build target is Android (also in the editor)
    static bool IsIos();            // the build target is iOS
    static bool IsRunOnAndroid();   // on an Android device
    static bool IsRunOnIos();       // on an iPhone or iPad
    static bool IsEditor();
    static bool IsDesktop();
    static std::string PlatformName();

    // ---- Device ----
    // Upper-case ISO 3166 two-letter code, or "" when the country is unknown.
    static std::string CountryCode();
    static void SetCountryCodeSetting(std::optional<std::string> code);   // overrides the locale
    static std::string CountryFromLocale(const std::string& locale);     // "" without a territory
    // The country the setting or KV_COUNTRY names, normalised; none when neither is set.
    static std::optional<std::string> CountryOverride();
    // The territories of the region-naming locale categories, in their order, each once.
    static std::vector<std::string> LocaleCountries();
    // The region of the time zone (TZ, else the system's zone): "Europe", "America", ...; the
    // European Atlantic islands count as "Europe"; "" for a zone without a region (UTC).
    static std::string TimeZoneRegion();
    static bool IsPhone();
    static bool IsTablet();
    static float ScreenWidthInDP();
    static float ScreenHeightInDP();
    static std::string DeviceModel();
    static bool IsNetworkAvailable();
    static float ConvertDPToPixels(float valueInDp);
    static float ConvertPixelsToDP(float valueInPixels);
    // Screen pixels per dp (1 on the desktop); a test may set a phone's density.
    static void SetPixelsPerDp(float pixelsPerDp);
    // Platform Desktop, one pixel per dp.
    static void ResetForTests();

    // ---- Contact mail ----
    // True when the mail composer (the desktop's opener) took the message.
    static bool OpenNativeEmailComposer(const std::string& recipient, const std::string& subject, const std::string& body);
    // The same to the configured contact address; reports what the composer answered.
    static bool OpenNativeEmailComposer(const std::string& subject, const std::string& body);
    static bool OpenContactUs();
    static std::string GetEmailSubject();
    static std::string GetEmailBody();
    static std::string EscapeURL(const std::string& url);
    static std::string MailtoUrl(const std::string& recipient, const std::string& subject, const std::string& body);
};

} // namespace korvet

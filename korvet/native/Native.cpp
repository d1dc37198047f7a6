/*
 * Answers questions about the platform, country, screen and device, and composes the contact mail.
 * Platform and pixel density sit in one shared setting that the platform, phone or tablet and dp
 * functions read, so changing it changes their answers at once. The country comes from an override
 * if there is one, else from the locale variables, which are read afresh on each call. Contact
 * mail runs from templates through placeholder replacement and URL escaping to the URL opener.
 */
#include "korvet/native/Native.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/render/Screen.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/web/NetworkReachability.h"
#include "korvet/core/utilities/StringHelper.h"
#include "korvet/core/web/UrlOpener.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace korvet {

namespace {

// The optional tells "no setting" from a setting that names no valid country; CountryOverride
// treats the two differently. As a function-local static it is constructed at first use.
std::optional<std::string>& CountrySetting()
{
    static std::optional<std::string> setting;
    return setting;
}

struct PlatformSetting {
    Native::Platform platform = Native::Platform::Desktop;
    float pixelsPerDp = 1.0f;
};

PlatformSetting& Setting()
{
    static PlatformSetting setting;
    return setting;
}

std::string NormaliseCountry(const std::string& code)
{
    // Accepts exactly two letters: "de" becomes "DE", while "419" or "DEU" becomes "". The casts
    // matter because passing a negative char to isalpha or toupper is undefined.
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return "";
    std::string upper = code;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The locale categories that name where the user lives, most binding first.
constexpr const char* RegionCategories[] = {"LC_ALL", "LC_ADDRESS", "LC_TIME", "LC_MONETARY", "LANG"};

// The zone name of TZ (":Europe/Berlin" or "Europe/Berlin"), else of /etc/timezone, else of the
// /etc/localtime link ("/usr/share/zoneinfo/Europe/Berlin").
std::string TimeZoneName()
{
    // A TZ that is set decides the answer even when it is empty; the system files are read only
    // when it is absent. ":/usr/share/zoneinfo/Europe/Berlin" loses its colon, then everything
    // through "zoneinfo/" (9 characters), leaving "Europe/Berlin".
    if (const char* tz = std::getenv("TZ"); tz) {
        std::string name = tz;
        if (!name.empty() && name.front() == ':') name.erase(0, 1);
        const std::size_t zoneinfo = name.find("zoneinfo/");
        if (zoneinfo != std::string::npos) name.erase(0, zoneinfo + 9);
        return name;
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string name;
        std::getline(file, name);
        if (!name.empty()) return name;
    }
    // With the error code, a missing file or one that is not a link yields an empty path instead
    // of an exception.
    std::error_code ec;
    const std::string link = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t zoneinfo = link.find("zoneinfo/");
    return ec || zoneinfo == std::string::npos ? "" : link.substr(zoneinfo + 9);
}

const char* const SubjectTemplate = "Feedback {appName} {companyName} {platform} v{appVersion}";

// GetEmailBody fills these placeholders by name, so a new one here needs its own replacement
// there.
std::string BodyTemplate()
{
    std::string body = "Writing a few suggestions to improve your game or just to say hi :)";
    body += std::string(12, '\n');
    body += "Contact Us Details:\n";
    body += "App Name: {appName}\n";
    body += "Device Model: {deviceModel}\n";
    body += "Operation System: {operationSystem}\n";
    body += "Language: {language}\n";
    body += "Country: {countryCode}\n";
    body += "App Version: {appVersion}\n";
    body += "Screen Dimension: {screenDimension}";
    return body;
}

std::string OperatingSystem()
{
    utsname info{};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

} // namespace

Native::Platform Native::CurrentPlatform() { return Setting().platform; }
void Native::SetPlatform(Platform platform) { Setting().platform = platform; }

// The editor counts as Android here but not in IsRunOnAndroid; use that one for questions about a
// real device.
bool Native::IsAndroid() { return Setting().platform == Platform::Android || Setting().platform == Platform::Editor; }
bool Native::IsIos() { return IsRunOnIos(); }
bool Native::IsRunOnAndroid() { return Setting().platform == Platform::Android; }
bool Native::IsRunOnIos() { return Setting().platform == Platform::IPhone || Setting().platform == Platform::IPad; }
bool Native::IsEditor() { return Setting().platform == Platform::Editor; }
bool Native::IsDesktop() { return Setting().platform == Platform::Desktop; }

std::string Native::PlatformName()
{
    // Asks IsRunOnAndroid because IsAndroid is also true in the editor, which would then never
    // reach its own name. Desktop and None both end at "Linux".
    if (IsRunOnAndroid()) return "Android";
    if (IsRunOnIos()) return "iOS";
    if (IsEditor()) return "Editor";
    return "Linux";
}

// Zero, negative and NaN densities become 1, since the dp functions divide by this value.
void Native::SetPixelsPerDp(float pixelsPerDp) { Setting().pixelsPerDp = pixelsPerDp > 0.0f ? pixelsPerDp : 1.0f; }
// Resets platform and density only; a country set through SetCountryCodeSetting stays until it is
// set to nullopt.
void Native::ResetForTests() { Setting() = PlatformSetting{}; }

std::string Native::CountryFromLocale(const std::string& locale)
{
    // language[_territory][.codeset][@modifier]
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return "";
    const size_t end = locale.find_first_of(".@", underscore + 1);
    // For "de_DE.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters are
    // taken: "DE". "es_419" has a territory that is not two letters and gives "".
    return NormaliseCountry(locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1));
}

void Native::SetCountryCodeSetting(std::optional<std::string> code)
{
    CountrySetting() = std::move(code);
}

std::optional<std::string> Native::CountryOverride()
{
    // A setting that is present but invalid returns an engaged "", so neither KV_COUNTRY nor the
    // locale is consulted after it. An empty KV_COUNTRY counts as not set.
    if (CountrySetting()) return NormaliseCountry(*CountrySetting());
    if (const char* setting = std::getenv("KV_COUNTRY"); setting && *setting) return NormaliseCountry(setting);
    return std::nullopt;
}

std::vector<std::string> Native::LocaleCountries()
{
    std::vector<std::string> countries;
    for (const char* name : RegionCategories) {
        const char* value = std::getenv(name);
        const std::string country = value ? CountryFromLocale(value) : "";
        // The linear search drops repeats while keeping the order of the categories. With only
        // LC_TIME=de_DE.UTF-8 and LANG=en_US.UTF-8 set, the result is "DE", "US"; a value such as
        // "C" adds nothing.
        if (!country.empty() && std::find(countries.begin(), countries.end(), country) == countries.end()) {
            countries.push_back(country);
        }
    }
    return countries;
}

std::string Native::TimeZoneRegion()
{
    const std::string zone = TimeZoneName();
    const std::size_t slash = zone.find('/');
    if (slash == std::string::npos) return "";
    // The Atlantic islands and the Arctic archipelago that belong to European countries.
    for (const char* european : {"Atlantic/Azores", "Atlantic/Madeira", "Atlantic/Canary", "Atlantic/Faroe",
                                 "Atlantic/Reykjavik", "Arctic/Longyearbyen"}) {
        // Compared with the full zone name before the cut below, which would turn
        // "Atlantic/Canary" into "Atlantic".
        if (zone == european) return "Europe";
    }
    // Cuts at the first slash, so "America/Argentina/Buenos_Aires" gives "America".
    return zone.substr(0, slash);
}

std::string Native::CountryCode()
{
    // Tests whether an override exists, not whether it has text: an override of "" is returned as
    // an unknown country.
    if (std::optional<std::string> chosen = CountryOverride()) return *chosen;
    const std::vector<std::string> countries = LocaleCountries();
    return countries.empty() ? "" : countries.front();
}

// An iPhone and an iPad say what they are; the editor is neither; elsewhere the screen decides.
bool Native::IsPhone()
{
    switch (Setting().platform) {
    case Platform::IPhone: return true;
    case Platform::IPad:
    case Platform::Editor: return false;
    // Android, Desktop and None get here. IsPhone and IsTablet can both be false, as they are in
    // the editor.
    default: return engine::Screen::GetDeviceClass() == engine::DeviceClass::Phone;
    }
}

bool Native::IsTablet()
{
    switch (Setting().platform) {
    case Platform::IPad: return true;
    case Platform::IPhone:
    case Platform::Editor: return false;
    default: return engine::Screen::GetDeviceClass() == engine::DeviceClass::Tablet;
    }
}

float Native::ScreenWidthInDP() { return static_cast<float>(engine::Screen::Width()) / Setting().pixelsPerDp; }
float Native::ScreenHeightInDP() { return static_cast<float>(engine::Screen::Height()) / Setting().pixelsPerDp; }

std::string Native::DeviceModel()
{
    utsname info{};
    if (uname(&info) != 0) return "Desktop";
    return std::string("Desktop ") + info.machine;
}

bool Native::IsNetworkAvailable() { return NetworkReachability::IsReachable(); }

float Native::ConvertDPToPixels(float valueInDp)
{
    const float dp = ScreenWidthInDP();
    // The width cancels out and leaves the density: 1080 pixels at 3 per dp are 360 dp, so 10 dp
    // become 1080 / 360 * 10 = 30 pixels. Without a screen width the value comes back unchanged.
    return dp > 0.0f ? static_cast<float>(engine::Screen::Width()) / dp * valueInDp : valueInDp;
}

float Native::ConvertPixelsToDP(float valueInPixels)
{
    const int pixels = engine::Screen::Width();
    // The inverse of ConvertDPToPixels: with the same screen, 30 pixels become 360 / 1080 * 30 =
    // 10 dp.
    return pixels > 0 ? ScreenWidthInDP() / static_cast<float>(pixels) * valueInPixels : valueInPixels;
}

std::string Native::EscapeURL(const std::string& url)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte, so a UTF-8 character becomes several escapes: "é" gives "%C3%A9". The
    // unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else if (c == ' ') {
            out += "+";
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    // The form encoding writes blanks as "+", which mail clients show literally.
    std::string result;
    // A plus sign in the input is already "%2B" by now, so each "+" found here stands for a blank:
    // "a b+c" ends as "a%20b%2Bc".
    for (char c : out) result += c == '+' ? std::string("%20") : std::string(1, c);
    return result;
}

std::string Native::MailtoUrl(const std::string& recipient, const std::string& subject, const std::string& body)
{
    // Each part is escaped on its own, so an "&" or "?" in the subject or body cannot end its
    // field. Line breaks in the body travel as "%0A", and the "@" of the recipient as "%40".
    return "mailto:" + EscapeURL(recipient) + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

bool Native::OpenNativeEmailComposer(const std::string& recipient, const std::string& subject, const std::string& body)
{
    return UrlOpener::Open(MailtoUrl(recipient, subject, body));
}

bool Native::OpenNativeEmailComposer(const std::string& subject, const std::string& body)
{
    const AppDeclination* configuration = AppDeclinationManager::CurrentDeclination();
    // Without a configuration the recipient is empty and the composer is still asked to open.
    const std::string recipient = configuration ? configuration->ContactUsEmail : std::string();
    return OpenNativeEmailComposer(recipient, subject, body);
}

std::string Native::GetEmailSubject()
{
    const AppDeclination* configuration = AppDeclinationManager::CurrentDeclination();
    std::string subject = SubjectTemplate;
    subject = StringHelper::ReplaceIgnoreCase(subject, "{appName}", engine::Application::ProductName());
    if (configuration) subject = StringHelper::ReplaceIgnoreCase(subject, "{companyName}", configuration->CompanyName);
    subject = StringHelper::ReplaceIgnoreCase(subject, "{appVersion}", engine::Application::Version());
    subject = StringHelper::ReplaceIgnoreCase(subject, "{platform}", PlatformName());
    return subject;
}

std::string Native::GetEmailBody()
{
    std::string body = BodyTemplate();
    char dimension[64];
    // Two 32-bit numbers of at most 11 characters each, with the fixed text and the terminator,
    // need 33 bytes, so 64 cannot truncate.
    std::snprintf(dimension, sizeof(dimension), "%d x %d pixels", engine::Screen::Width(), engine::Screen::Height());
    body = StringHelper::ReplaceIgnoreCase(body, "{appName}", engine::Application::ProductName());
    body = StringHelper::ReplaceIgnoreCase(body, "{deviceModel}", DeviceModel());
    body = StringHelper::ReplaceIgnoreCase(body, "{operationSystem}", OperatingSystem());
    body = StringHelper::ReplaceIgnoreCase(body, "{language}", engine::ToString(engine::Application::GetSystemLanguage()));
    body = StringHelper::ReplaceIgnoreCase(body, "{countryCode}", CountryCode());
    body = StringHelper::ReplaceIgnoreCase(body, "{appVersion}", engine::Application::Version());
    body = StringHelper::ReplaceIgnoreCase(body, "{screenDimension}", dimension);
    return body;
}

bool Native::OpenContactUs()
{
    // Covers building the texts as well as opening the composer. A caller gets the same false for
    // an exception as for a refusal by the opener; only the exception is logged here.
    try {
        return OpenNativeEmailComposer(GetEmailSubject(), GetEmailBody());
    } catch (const std::exception& e) {
        Logger::LogException(e);
        return false;
    }
}

} // namespace korvet

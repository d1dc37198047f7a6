/*
 * Raises std::logic_error from each plugin entry, and offers two helpers that need no plugin: a
 * lookup from Apple machine identifiers to readable names, and a splitter for texts joined with
 * semicolons. The helpers share no state with the entries, so they can be called on any platform.
 */
#include "korvet/native/NativeIos.h"

#include "korvet/core/data/DictionaryHelper.h"

#include <stdexcept>

namespace korvet {

namespace {
// The message carries the plugin's entry name, not the C++ method name: GetCountryIso2Code reports
// natGetCountryISO2Code. Being noreturn, it lets the value-returning methods below end without a
// return statement.
[[noreturn]] void Unavailable(const char* entry)
{
    throw std::logic_error(std::string(entry) + " is not available in this build");
}
} // namespace

std::string NativeIos::GetCountryIso2Code() { Unavailable("natGetCountryISO2Code"); }
bool NativeIos::OpenEmailComposer(const std::string&, const std::string&, const std::string&) { Unavailable("natOpenEmailComposer"); }
bool NativeIos::IsIPhone() { Unavailable("natIsiPhone"); }
bool NativeIos::IsIPad() { Unavailable("natIsiPad"); }
bool NativeIos::IsIPhone4() { Unavailable("natIsiPhone4"); }
int NativeIos::GetScreenWidthInDP() { Unavailable("natGetScreenWidth"); }
int NativeIos::GetScreenHeightInDP() { Unavailable("natGetScreenHeight"); }
bool NativeIos::HasPreferenceSavedDataForKey(const std::string&) { Unavailable("natPreferenceHasSavedDataForKey"); }
int NativeIos::GetPreferenceInt(const std::string&) { Unavailable("natPreferenceGetInt"); }
bool NativeIos::GetPreferenceBool(const std::string&) { Unavailable("natPreferenceGetBool"); }
std::string NativeIos::GetPreferenceString(const std::string&) { Unavailable("natPreferenceGetString"); }
double NativeIos::GetPreferenceDouble(const std::string&) { Unavailable("natPreferenceGetDouble"); }
void NativeIos::RemovePreferenceData(const std::string&) { Unavailable("natRemovePreferenceData"); }
std::vector<std::string> NativeIos::GetDispatchedCustomEvents() { Unavailable("natGetDispatchedCustomEvents"); }

const std::map<std::string, std::string>& NativeIos::DeviceModelsConvertor()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Several identifiers may share a name (iPhone9,1 and iPhone9,3 are both iPhone 7), so
    // a name cannot be turned back into one identifier. A key listed twice would silently keep
    // only one entry.
    static const std::map<std::string, std::string> table{
        {"iPhone1,1", "iPhone 1G"},          {"iPhone1,2", "iPhone 3G"},          {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},           {"iPhone3,3", "Verizon iPhone 4"},   {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5 (GSM)"},     {"iPhone5,2", "iPhone 5 (GSM+CDMA)"}, {"iPhone5,3", "iPhone 5c (GSM)"},
        {"iPhone5,4", "iPhone 5c (GSM+CDMA)"}, {"iPhone6,1", "iPhone 5s (GSM)"},  {"iPhone6,2", "iPhone 5s (GSM+CDMA)"},
        {"iPhone7,2", "iPhone 6"},           {"iPhone7,1", "iPhone 6 Plus"},      {"iPhone8,1", "iPhone 6s"},
        {"iPhone8,2", "iPhone 6s Plus"},     {"iPhone8,4", "iPhone SE"},          {"iPhone9,1", "iPhone 7"},
        {"iPhone9,3", "iPhone 7"},           {"iPhone9,2", "iPhone 7 Plus"},      {"iPhone9,4", "iPhone 7 Plus"},
        {"iPod1,1", "iPod Touch 1G"},        {"iPod2,1", "iPod Touch 2G"},        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},        {"iPod5,1", "iPod Touch 5G"},        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},        {"iPad2,2", "iPad 2 (GSM)"},         {"iPad2,3", "iPad 2 (CDMA)"},
        {"iPad2,4", "iPad 2 (WiFi)"},        {"iPad2,5", "iPad Mini (WiFi)"},     {"iPad2,6", "iPad Mini (GSM)"},
        {"iPad2,7", "iPad Mini (GSM+CDMA)"}, {"iPad3,1", "iPad 3 (WiFi)"},        {"iPad3,2", "iPad 3 (GSM+CDMA)"},
        {"iPad3,3", "iPad 3 (GSM)"},         {"iPad3,4", "iPad 4 (WiFi)"},        {"iPad3,5", "iPad 4 (GSM)"},
        {"iPad3,6", "iPad 4 (GSM+CDMA)"},    {"iPad4,1", "iPad Air (WiFi)"},      {"iPad4,2", "iPad Air (Cellular)"},
        {"iPad4,3", "iPad Air"},             {"iPad4,4", "iPad Mini 2G (WiFi)"},  {"iPad4,5", "iPad Mini 2G (Cellular)"},
        {"iPad4,6", "iPad Mini 2G"},         {"iPad4,7", "iPad Mini 3 (WiFi)"},   {"iPad4,8", "iPad Mini 3 (Cellular)"},
        {"iPad4,9", "iPad Mini 3 (China)"},  {"iPad5,3", "iPad Air 2 (WiFi)"},    {"iPad5,4", "iPad Air 2 (Cellular)"},
        {"AppleTV2,1", "Apple TV 2G"},       {"AppleTV3,1", "Apple TV 3"},        {"AppleTV3,2", "Apple TV 3 (2013)"},
        {"i386", "Simulator"},               {"x86_64", "Simulator"},
    };
    return table;
}

std::string NativeIos::DeviceModelName(const std::string& identifier)
{
    // The identifier serves as both key and fallback: iPhone7,2 gives iPhone 6, while a text that
    // is not in the table is returned unchanged.
    return DictionaryHelper::TryGetValue(DeviceModelsConvertor(), identifier, identifier);
}

std::vector<std::string> NativeIosBridge::UnpackStringArray(const char* array)
{
    std::vector<std::string> pieces;
    // Without this test an empty text would come out of the loop as a list holding one empty piece
    // instead of an empty list.
    if (!array || !*array) return pieces;
    const std::string text(array);
    size_t start = 0;
    // Each round cuts one piece and the last one ends the loop, so there is one more piece than
    // there are separators: "a;;b" gives "a", "" and "b".
    for (;;) {
        const size_t at = text.find(';', start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        // After a trailing separator start equals the text's length, which find and substr both
        // accept: "a;" finds no further separator and adds a final empty piece.
        start = at + 1;
    }
    return pieces;
}

} // namespace korvet

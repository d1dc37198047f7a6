/*
 * Makes the device, store and preference calls raise std::logic_error naming the Java class and
 * the method, while the tablet rule is plain arithmetic that needs no device. IsTablet feeds both
 * screen getters into that rule, so it throws as they do.
 */
#include "korvet/native/NativeAndroid.h"

#include <algorithm>
#include <stdexcept>

namespace korvet {

namespace {
[[noreturn]] void Unavailable(const char* method)
{
    throw std::logic_error(std::string(NativeAndroid::JavaClassName) + "." + method + " is not available in this build");
}
} // namespace

std::string NativeAndroid::GetCountryCode() { Unavailable("GetCountryCode"); }
float NativeAndroid::GetScreenWidthInDP() { Unavailable("GetScreenWidthInDP"); }
float NativeAndroid::GetScreenHeightInDP() { Unavailable("GetScreenHeightInDP"); }
void NativeAndroid::OpenStore() { Unavailable("OpenStore"); }
void NativeAndroid::RemovePreferenceData(const std::string&, const std::string&) { Unavailable("RemovePreferenceData"); }
bool NativeAndroid::HasPreferenceSavedDataForKey(const std::string&, const std::string&) { Unavailable("HasPreferenceSavedDataForKey"); }
int NativeAndroid::GetPreferenceInt(const std::string&, const std::string&) { Unavailable("GetPreferenceInt"); }
bool NativeAndroid::GetPreferenceBool(const std::string&, const std::string&) { Unavailable("GetPreferenceBool"); }
std::string NativeAndroid::GetPreferenceString(const std::string&, const std::string&) { Unavailable("GetPreferenceString"); }
int NativeAndroid::GetWindowFlags() { Unavailable("GetWindowFlags"); }

bool NativeAndroid::IsTabletSize(float widthDp, float heightDp)
{
    // Taking the smaller side makes the answer independent of rotation: 800 x 1280 and 1280 x 800
    // both compare 800 with 600 and give true.
    return std::min(widthDp, heightDp) > 600.0f;
}

bool NativeAndroid::IsTablet()
{
    return IsTabletSize(GetScreenWidthInDP(), GetScreenHeightInDP());
}

} // namespace korvet

#pragma once

// The bridge to the library's Android-side class. This build has no Android call bridge: every
// call raises std::logic_error, so callers test Native::IsRunOnAndroid first (as Native does).

#include <string>

namespace korvet {

class NativeAndroid {
public:
    static constexpr const char* JavaClassName = "com.korvet.NativeUtility";

    static std::string GetCountryCode();
    static float GetScreenWidthInDP();
    static float GetScreenHeightInDP();
    static void OpenStore();
    static void RemovePreferenceData(const std::string& prefs, const std::string& key);
    static bool HasPreferenceSavedDataForKey(const std::string& prefs, const std::string& key);
    static int GetPreferenceInt(const std::string& prefs, const std::string& key);
    static bool GetPreferenceBool(const std::string& prefs, const std::string& key);
    static std::string GetPreferenceString(const std::string& prefs, const std::string& key);
    static int GetWindowFlags();

    static bool IsTablet();
    static bool IsPhone() { return !IsTablet(); }
    // A device whose smaller side is more than 600 dp is a tablet (exactly 600 is a phone).
    static bool IsTabletSize(float widthDp, float heightDp);
};

} // namespace korvet

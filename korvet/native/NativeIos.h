#pragma once

// The bridge to the library's iOS plugin. This build has no iOS plugin: the plugin entries raise
// std::logic_error, so callers test Native::IsRunOnIos first. The device-model table and the
// unpacking of the plugin's ";"-joined texts work everywhere.

#include <map>
#include <string>
#include <vector>

namespace korvet {

class NativeIos {
public:
    static std::string GetCountryIso2Code();
    static bool OpenEmailComposer(const std::string& recipient, const std::string& subject, const std::string& body);
    static bool IsIPhone();
    static bool IsIPad();
    static bool IsIPhone4();
    static int GetScreenWidthInDP();
    static int GetScreenHeightInDP();
    static bool HasPreferenceSavedDataForKey(const std::string& key);
    static int GetPreferenceInt(const std::string& key);
    static bool GetPreferenceBool(const std::string& key);
    static std::string GetPreferenceString(const std::string& key);
    static double GetPreferenceDouble(const std::string& key);
    static void RemovePreferenceData(const std::string& key);
    static std::vector<std::string> GetDispatchedCustomEvents();

    // The marketing name of an Apple machine identifier; an unknown identifier comes back as is.
    static std::string DeviceModelName(const std::string& identifier);
    static const std::map<std::string, std::string>& DeviceModelsConvertor();
};

class NativeIosBridge {
public:
    // Null or empty gives an empty list; otherwise the pieces between ";" (empty pieces kept).
    static std::vector<std::string> UnpackStringArray(const char* array);
};

} // namespace korvet

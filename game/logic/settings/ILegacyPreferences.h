#pragma once

#include <string>

namespace solitaire {

// The preference store of the older native app this game replaced, read once to carry the
// player's statistics and settings over. Only the iOS build has one; elsewhere none is installed.
class ILegacyPreferences {
public:
    virtual ~ILegacyPreferences() = default;
    virtual bool HasPreferenceSavedDataForKey(const std::string& key) const = 0;
    virtual int GetPreferenceInt(const std::string& key) const = 0;
    virtual bool GetPreferenceBool(const std::string& key) const = 0;
};

} // namespace solitaire

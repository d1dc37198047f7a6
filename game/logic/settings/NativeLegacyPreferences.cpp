/*
 * Forwards each preference query unchanged to the static functions of the iOS bridge, so that
 * SettingsModel can import old settings through ILegacyPreferences without naming the platform.
 */
#include "game/logic/settings/NativeLegacyPreferences.h"

#include "korvet/native/NativeIos.h"

namespace solitaire {

bool NativeLegacyPreferences::HasPreferenceSavedDataForKey(const std::string& key) const
{
    return korvet::NativeIos::HasPreferenceSavedDataForKey(key);
}

int NativeLegacyPreferences::GetPreferenceInt(const std::string& key) const
{
    return korvet::NativeIos::GetPreferenceInt(key);
}

bool NativeLegacyPreferences::GetPreferenceBool(const std::string& key) const
{
    return korvet::NativeIos::GetPreferenceBool(key);
}

} // namespace solitaire

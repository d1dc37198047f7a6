#pragma once

#include "game/logic/settings/ILegacyPreferences.h"

namespace solitaire {

// The older native iOS app's preferences, through the iOS bridge. Install it only when the app
// runs on iOS; no other platform had that app.
class NativeLegacyPreferences : public ILegacyPreferences {
public:
    bool HasPreferenceSavedDataForKey(const std::string& key) const override;
    int GetPreferenceInt(const std::string& key) const override;
    bool GetPreferenceBool(const std::string& key) const override;
};

} // namespace solitaire

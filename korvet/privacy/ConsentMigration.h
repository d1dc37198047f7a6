#pragma once

// Consent kept by earlier versions of the app, turned into the two answers the consent module
// needs (terms accepted, consent given) when it starts: the older native app's consent flag, the
// data-cache record "dgpr" (European consent and the US terms flag) and the record "ccpa". What a
// migration consumes is removed, so each runs at most once per device.
//
// A "dgpr" or "ccpa" record that cannot be read is logged, kept under "<key>.bak", removed and
// treated as absent: consent start-up never fails because of it.

#include <optional>

namespace korvet {

// The older native app's consent preference, outside the engine's preference store. The desktop
// has none; platforms (and tests) install one.
class ILegacyConsentFlag {
public:
    virtual ~ILegacyConsentFlag() = default;
    virtual std::optional<bool> IsConsentGiven() = 0;   // none when the preference is absent
    virtual void DeleteData() = 0;
};

class OldGDPRManager {
public:
    static constexpr const char* AndroidPrefGDPR = "kncdkKJBDIYWB";
    static constexpr const char* AndroidPrefConsentGiven = "jhfbf8773cb";
    static constexpr const char* IosPrefsConsentGiven = "kjbnksef7hBIDBIWB87h3bNNNN";

    static std::optional<bool> IsConsentGiven();        // through the installed flag; none without one
    static void DeleteData();
};

class OldGdprMigrator {
public:
    static constexpr const char* OLD_GDPR_DATA_KEY = "dgpr";

    struct OldData {
        bool ConsentGiven = false;
        bool ConsentGivenUS = false;
        bool FirstTimeOpeningTheApp = true;
    };

    // Reads and removes "dgpr"; false when there is none (or it could not be read).
    static bool MigrateData(OldData& oldData);
    // The European migration: terms and consent migrate together.
    static bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven);
};

class OldCcpaMigrator {
public:
    static constexpr const char* OLD_CCPA_DATA_KEY = "ccpa";
    static bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven);
};

// The default provider's migration: the US terms flag of "dgpr", consent given.
bool MigrateDefaultConsentData(bool& wereTermsAccepted, bool& wasConsentGiven);

} // namespace korvet

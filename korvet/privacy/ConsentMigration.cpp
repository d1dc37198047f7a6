/*
 * Turns older consent records into the two answers, terms and consent, with one routine for each
 * set of rules. All three read "dgpr" through the same helper, which removes it, so only the first
 * caller gets its contents. The outputs mean something only when the routine returns true.
 */
#include "korvet/privacy/ConsentMigration.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/privacy/ConsentProviders.h"

#include <nlohmann/json.hpp>

namespace korvet {

void from_json(const nlohmann::json& json, OldGdprMigrator::OldData& data)
{
    // Fields missing from the record keep these defaults: {"ConsentGivenUS": true} leaves
    // ConsentGiven false and FirstTimeOpeningTheApp true.
    data = OldGdprMigrator::OldData{};
    if (!json.is_object()) throw std::invalid_argument("the record is not an object");
    const auto read = [&json](const char* name, bool& field) {
        if (const auto it = json.find(name); it != json.end()) field = it->get<bool>();   // a wrong type throws
    };
    read("ConsentGiven", data.ConsentGiven);
    read("ConsentGivenUS", data.ConsentGivenUS);
    read("FirstTimeOpeningTheApp", data.FirstTimeOpeningTheApp);
}

namespace {

// The stored record, or none. One that cannot be read is set aside ("<key>.bak") by the data
// cache; its key is then dropped from the key list too, so it counts as absent from now on.
template <class T>
std::optional<T> LoadOrSetAside(const char* key)
{
    // Checked first so that an absent record, the normal case, gives no warning and only an
    // unreadable one is dropped.
    if (!DataCache::HasData(key)) return std::nullopt;
    std::optional<T> record = DataCache::LoadData<T>(key);
    if (!record) {
        Logger::LogWarning(std::string("Consent migration: the older record '") + key + "' is unreadable; it is ignored");
        DataCache::RemoveData(key);
    }
    return record;
}

} // namespace

std::optional<bool> OldGDPRManager::IsConsentGiven()
{
    ILegacyConsentFlag* flag = ServiceLocator<ILegacyConsentFlag>::Instance();
    return flag ? flag->IsConsentGiven() : std::nullopt;
}

void OldGDPRManager::DeleteData()
{
    if (ILegacyConsentFlag* flag = ServiceLocator<ILegacyConsentFlag>::Instance()) flag->DeleteData();
}

bool OldGdprMigrator::MigrateData(OldData& oldData)
{
    oldData = OldData{};
    const std::optional<OldData> record = LoadOrSetAside<OldData>(OLD_GDPR_DATA_KEY);
    if (!record) return false;
    oldData = *record;
    DataCache::RemoveData(OLD_GDPR_DATA_KEY);
    return true;
}

bool OldGdprMigrator::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    wereTermsAccepted = false;
    wasConsentGiven = false;
    const std::optional<bool> native = OldGDPRManager::IsConsentGiven();
    // The flag's value is already copied, so it can go, whether it said yes or no.
    if (native) OldGDPRManager::DeleteData();
    OldData oldData;
    const bool hasRecord = MigrateData(oldData);
    if (!hasRecord && !native) return false;
    // With both sources a yes from either wins: native true and "dgpr" false gives true. With one
    // source its own value stands. The single result then answers both questions.
    const bool value = hasRecord ? ((native && *native) || oldData.ConsentGiven) : *native;
    wereTermsAccepted = value;
    wasConsentGiven = value;
    return true;
}

bool OldCcpaMigrator::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    wereTermsAccepted = false;
    wasConsentGiven = false;
    OldGdprMigrator::OldData oldData;
    // Without "dgpr" there is no migration, even if "ccpa" exists, because the CCPA provider still
    // uses that key.
    if (!OldGdprMigrator::MigrateData(oldData)) return false;
    wereTermsAccepted = oldData.ConsentGivenUS;
    const std::optional<ConsentData> ccpa = LoadOrSetAside<ConsentData>(OLD_CCPA_DATA_KEY);
    // No "ccpa" record counts as consent given; a stored false is kept, so the terms can be
    // accepted while consent is not. A readable record stays in place.
    wasConsentGiven = ccpa ? ccpa->ConsentGiven : true;
    return true;
}

bool MigrateDefaultConsentData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    wereTermsAccepted = false;
    // Set before the lookup, so it is true even when the function returns false; callers must test
    // the result first.
    wasConsentGiven = true;
    OldGdprMigrator::OldData oldData;
    if (!OldGdprMigrator::MigrateData(oldData)) return false;
    wereTermsAccepted = oldData.ConsentGivenUS;
    return true;
}

} // namespace korvet

/*
 * Holds the consent flag in memory for one set of rules and writes each change through to the
 * light data cache. The factory asks the location checks which provider applies, loads that
 * provider's record and hands ownership to the caller. The providers differ mainly in key, flags
 * and migration; loading, giving, removing and saving are shared in the base class.
 */
#include "korvet/privacy/ConsentProviders.h"

#include "korvet/privacy/ConsentMigration.h"

#include "engine/core/Application.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/privacy/ConsentUtilities.h"

#include <nlohmann/json.hpp>

namespace korvet {

const char* ToString(ConsentType type)
{
    switch (type) {
    case ConsentType::Undefined: return "Undefined";
    case ConsentType::Ccpa: return "Ccpa";
    case ConsentType::Gdpr: return "Gdpr";
    }
    return "Undefined";
}

void to_json(nlohmann::json& json, const ConsentData& data)
{
    json = {{"ConsentGiven", data.ConsentGiven}};
}

void from_json(const nlohmann::json& json, ConsentData& data)
{
    // Throws when the field is missing or not a boolean, so a damaged record is not mistaken for a
    // stored "no".
    data.ConsentGiven = json.at("ConsentGiven").get<bool>();
}

bool ABaseConsentProvider::IsDataInitialized() const
{
    return DataCache::HasData(DataPrefsKey());
}

void ABaseConsentProvider::Initialize()
{
    consentData = DataCacheLite::LoadData<ConsentData>(DataPrefsKey()).value_or(ConsentData{});
}

void ABaseConsentProvider::GiveConsent()
{
    // A new record starts at false, so the first consent gets past this check and is written.
    if (consentData.IsConsentGiven()) return;
    consentData.SetConsentGiven(true);
    Save();
}

void ABaseConsentProvider::RemoveConsent()
{
    if (!consentData.IsConsentGiven()) return;
    consentData.SetConsentGiven(false);
    Save();
}

bool ABaseConsentProvider::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    wereTermsAccepted = false;
    wasConsentGiven = false;
    return false;
}

void ABaseConsentProvider::Save()
{
    try {
        // An exception ends here, so the flag in memory keeps its new value even if storing it
        // failed.
        DataCacheLite::SaveData(DataPrefsKey(), consentData);
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

bool CcpaConsentProvider::IsActive() const
{
    return ConsentUtilities::IsAmericanUser();
}

bool GdprConsentProvider::IsActive() const
{
    return ConsentUtilities::IsEuropeanUser();
}

bool EditorConsentProvider::IsActive() const
{
    return engine::Application::IsEditor();
}

bool CcpaConsentProvider::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    // The older "ccpa" record is also this provider's own, already loaded.
    return OldCcpaMigrator::MigrateData(wereTermsAccepted, wasConsentGiven);
}

bool GdprConsentProvider::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    if (!OldGdprMigrator::MigrateData(wereTermsAccepted, wasConsentGiven)) return false;
    // Set and saved directly so that a migrated "no" is stored too. RemoveConsent would return
    // early on a new record, which is already false, and leave no "gdpr" entry for
    // ConsentManager::WasConsentWithdrawn to find.
    consentData.SetConsentGiven(wasConsentGiven);
    Save();
    return true;
}

bool DefaultConsentProvider::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    return MigrateDefaultConsentData(wereTermsAccepted, wasConsentGiven);
}

bool EditorConsentProvider::MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven)
{
    // Replaces the inherited GDPR migration, which would read and delete the older records.
    wereTermsAccepted = false;
    wasConsentGiven = false;
    return false;
}

std::unique_ptr<IConsentProvider> ConsentProviderFactory::CreateConsentProvider()
{
    // The array order is the priority. Both candidates are built, but only the chosen one loads
    // its record; the other is destroyed on return.
    std::unique_ptr<IConsentProvider> candidates[] = {std::make_unique<CcpaConsentProvider>(),
                                                      std::make_unique<GdprConsentProvider>()};
    for (auto& provider : candidates) {
        if (!provider->IsActive()) continue;
        Logger::Log(std::string("Create consent provider: ") + provider->ClassName());
        provider->Initialize();
        // The loop variable is a reference into the array, so ownership has to be moved out
        // explicitly.
        return std::move(provider);
    }
    Logger::Log("Use default consent provider");
    auto fallback = std::make_unique<DefaultConsentProvider>();
    fallback->Initialize();
    return fallback;
}

} // namespace korvet

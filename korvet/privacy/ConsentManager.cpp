/*
 * Keeps the player's two answers, terms and consent, in step: a change to one may carry over to
 * the other, partly by the provider's automation flags. Initialize comes first, since it loads the
 * terms record and picks the provider; it then takes the answers from a migration or else may run
 * the automations. Later changes update the record first and fire the matching event afterwards.
 */
#include "korvet/privacy/ConsentManager.h"

#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/privacy/ConsentUtilities.h"

namespace korvet {

bool ConsentManager::IsDataInitialized()
{
    return DataCache::HasData(DataPrefsKey);
}

bool ConsentManager::IsAmericanUser() { return ConsentUtilities::IsAmericanUser(); }
bool ConsentManager::IsEuropeanUser() { return ConsentUtilities::IsEuropeanUser(); }
bool ConsentManager::IsZipCodeFromCalifornia(const std::string& code) { return ConsentUtilities::IsZipCodeFromCalifornia(code); }

std::optional<std::string> ConsentManager::CurrentConsentProviderName() const
{
    if (!_currentProvider) return std::nullopt;
    return std::string(_currentProvider->ClassName());
}

bool ConsentManager::WasConsentWithdrawn()
{
    if (DataCache::HasData(DataPrefsKey)) {
        const auto terms = DataCache::LoadData<ConsentData>(DataPrefsKey);
        if (terms && !terms->IsConsentGiven()) return true;
    }
    // Only a stored "no" counts; a missing or unreadable record proves nothing. All three
    // providers' keys are read because the country may have changed: a "gdpr" record holding false
    // still gives true while the default provider is active.
    for (const char* key : {GdprConsentProvider::GDPR_DATA_KEY, CcpaConsentProvider::CCPA_DATA_KEY,
                            DefaultConsentProvider::DEFAULT_CONSENT_PROVIDER_PREFS_KEY}) {
        if (!DataCacheLite::HasData(key)) continue;
        const auto record = DataCacheLite::LoadData<ConsentData>(key);
        if (record && !record->IsConsentGiven()) return true;
    }
    return false;
}

void ConsentManager::Initialize()
{
    SetStatus(ModuleStatus::Initializing);
    _data = std::make_unique<ConsentData>(DataCache::LoadData<ConsentData>(DataPrefsKey).value_or(ConsentData{}));
    _currentProvider = ConsentProviderFactory::CreateConsentProvider();

    bool wereTermsAccepted = false;
    bool wasConsentGiven = false;
    // Migrated answers take the place of the automations for this start. AcceptTerms gets false so
    // that the terms cannot bring consent with them: terms true and consent false stores the terms
    // alone.
    if (_currentProvider->MigrateData(wereTermsAccepted, wasConsentGiven)) {
        if (wereTermsAccepted) AcceptTerms(false);
        if (wasConsentGiven) GiveConsent();
    } else if (!IsDataInitialized() || !_currentProvider->IsDataInitialized()) {
        RunInitializationAutomations();
    }
    SetStatus(ModuleStatus::Ready);
}

void ConsentManager::RunInitializationAutomations()
{
    if (WasConsentWithdrawn()) {
        Logger::Log("Consent was withdrawn earlier: nothing is accepted automatically.");
        return;
    }
    const AutomationTypes flags = _currentProvider->Automation();
    // On a first start under the default rules no provider record exists, so AcceptTerms(true)
    // leaves consent alone and the next step gives it, once. GDPR sets neither flag, so both
    // answers wait for the player.
    if (!IsDataInitialized() && HasFlag(flags, AutomationTypes::AutoAcceptTerms)) AcceptTerms(true);
    if (!_currentProvider->IsDataInitialized() && HasFlag(flags, AutomationTypes::AutoAcceptConsent)) {
        Logger::Log("Giving consent automatically.");
        GiveConsent();
    }
}

// Consent is given before the terms are stored, so OnConsentGiven listeners still see the old
// AreTermsAccepted value.
void ConsentManager::AcceptTerms(bool shouldInvokeGiveConsent)
{
    Logger::Log("Terms Accepted");
    // Accepting the terms gives consent where the rules say so; under rules that give consent on
    // their own (outside Europe), terms accepted again after a withdrawal give it back as well,
    // rather than leaving a player who accepted everything without consent.
    if (_currentProvider && shouldInvokeGiveConsent &&
        (HasFlag(_currentProvider->Automation(), AutomationTypes::AcceptConsentAfterTerms) ||
         (HasFlag(_currentProvider->Automation(), AutomationTypes::AutoAcceptConsent) && _currentProvider->IsDataInitialized() &&
          !_currentProvider->IsConsentGiven())))
        GiveConsent();
    if (!_data) _data = std::make_unique<ConsentData>();
    _data->SetConsentGiven(true);
    SaveData();
    OnTermsAccepted.Invoke();
}

void ConsentManager::DeclineTerms(bool shouldInvokeRemoveConsent)
{
    Logger::Log("Terms Declined");
    if (!_data) _data = std::make_unique<ConsentData>();
    _data->SetConsentGiven(false);
    SaveData();
    OnTermsDeclined.Invoke();
    // Declined terms end the consent under every law, not only where the law asks for it.
    if (shouldInvokeRemoveConsent && _currentProvider) {
        Logger::Log("Removing consent automatically.");
        // False breaks the circle: under GDPR, RemoveConsent(true) would call back into
        // DeclineTerms.
        RemoveConsent(false);
    }
}

void ConsentManager::GiveConsent()
{
    Logger::Log("Consent Given");
    if (!_currentProvider) return;
    _currentProvider->GiveConsent();
    // Fires even when the provider already had consent and saved nothing, as after a GDPR
    // migration, so listeners must accept repeats.
    OnConsentGiven.Invoke(_currentProvider->GetConsentType());
}

void ConsentManager::RemoveConsent(bool shouldInvokeDeclineTerms)
{
    Logger::Log("Consent Withdrawn");
    if (!_currentProvider) return;
    _currentProvider->RemoveConsent();
    OnConsentWithdrawn.Invoke(_currentProvider->GetConsentType());
    if (shouldInvokeDeclineTerms && HasFlag(_currentProvider->Automation(), AutomationTypes::DeclineTermsAfterConsentRemoval)) {
        Logger::Log("Declining terms automatically.");
        DeclineTerms(false);
    }
}

void ConsentManager::SaveData()
{
    try {
        // A failed save is only logged: the new answer holds in memory for this run, and the event
        // still follows. Callers create _data before coming here.
        DataCache::SaveData(DataPrefsKey, *_data, true);
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

} // namespace korvet

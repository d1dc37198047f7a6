#pragma once

// The consent module: whether the terms of use are accepted (one flag for the app, stored under
// "terms") and whether data-processing consent is given (kept by the provider of the law that
// applies to the device's country). Created and initialized by the start flow before the library's
// modules start. Main thread only.
//
// Withdrawing consent removes it under every law, also when the withdrawal arrives as declined
// terms; and a player who once withdrew consent is never given consent again automatically, even
// when the country reads differently in a later run.

#include "engine/core/Event.h"
#include "korvet/core/modules/Module.h"
#include "korvet/privacy/ConsentProviders.h"

#include <memory>
#include <optional>
#include <string>

namespace korvet {

class ConsentManager : public Module<ConsentManager> {
public:
    static constexpr const char* ClassName = "ConsentManager";
    static constexpr const char* DataPrefsKey = "terms";
    using ConsentType = korvet::ConsentType;

    engine::Event<> OnTermsAccepted;
    engine::Event<> OnTermsDeclined;
    engine::Event<ConsentType> OnConsentGiven;
    engine::Event<ConsentType> OnConsentWithdrawn;

    // Chooses the provider and loads the stored state; may run again (reloads and replaces).
    void Initialize();

    bool AreTermsAccepted() const { return _data && _data->IsConsentGiven(); }
    bool IsConsentGiven() const { return _currentProvider && _currentProvider->IsConsentGiven(); }
    static bool IsDataInitialized();
    static bool IsAmericanUser();
    static bool IsEuropeanUser();
    static bool IsZipCodeFromCalifornia(const std::string& code);
    std::optional<std::string> CurrentConsentProviderName() const;
    const IConsentProvider* CurrentProvider() const { return _currentProvider.get(); }

    void AcceptTerms(bool shouldInvokeGiveConsent = true);
    void DeclineTerms(bool shouldInvokeRemoveConsent = true);
    void GiveConsent();
    void RemoveConsent(bool shouldInvokeDeclineTerms = true);

    // Whether a stored record shows consent withdrawn or the terms declined, under any law.
    static bool WasConsentWithdrawn();

private:
    void RunInitializationAutomations();
    void SaveData();

    std::unique_ptr<IConsentProvider> _currentProvider;
    std::unique_ptr<ConsentData> _data;
};

} // namespace korvet

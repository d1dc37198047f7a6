#pragma once

// The consent record and the providers that keep consent under one law each: CCPA for the United
// States, GDPR for the European countries, and the default rules elsewhere. A provider's automation
// flags say which steps happen without the user.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace korvet {

enum class ConsentType : std::int32_t { Undefined = 0, Ccpa = 1, Gdpr = 2 };
const char* ToString(ConsentType type);

// Automation flags, held in 16 bits.
enum class AutomationTypes : std::uint16_t {
    None = 0,
    AutoAcceptTerms = 1,
    AutoAcceptConsent = 2,
    AcceptConsentAfterTerms = 32,
    DeclineTermsAfterConsentRemoval = 1024,
    RemoveConsentAfterTermsDeclined = 2048,
};
constexpr AutomationTypes operator|(AutomationTypes a, AutomationTypes b)
{
    return static_cast<AutomationTypes>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool HasFlag(AutomationTypes set, AutomationTypes flag)
{
    return (static_cast<std::uint16_t>(set) & static_cast<std::uint16_t>(flag)) != 0;
}

class IConsentData {
public:
    virtual ~IConsentData() = default;
    virtual bool IsConsentGiven() const = 0;
    virtual void SetConsentGiven(bool given) = 0;
};

// One flag, stored as {"ConsentGiven": bool}; the terms record uses it for "terms accepted".
class ConsentData : public IConsentData {
public:
    bool IsConsentGiven() const override { return ConsentGiven; }
    void SetConsentGiven(bool given) override { ConsentGiven = given; }
    bool ConsentGiven = false;
};
void to_json(nlohmann::json& json, const ConsentData& data);
void from_json(const nlohmann::json& json, ConsentData& data);

class IConsentDataMigrator {
public:
    virtual ~IConsentDataMigrator() = default;
    // True when older stored data was found and turned into the two outputs.
    virtual bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven) = 0;
};

class IConsentProvider : public IConsentDataMigrator {
public:
    virtual AutomationTypes Automation() const = 0;
    virtual ConsentType GetConsentType() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsConsentGiven() const = 0;
    virtual bool IsDataInitialized() const = 0;   // the provider's record is stored
    virtual void Initialize() = 0;
    virtual void GiveConsent() = 0;
    virtual void RemoveConsent() = 0;
    virtual const char* ClassName() const = 0;
};

// The shared behaviour: the record lives in the light data cache under the provider's key.
class ABaseConsentProvider : public IConsentProvider {
public:
    bool IsConsentGiven() const override { return consentData.IsConsentGiven(); }
    bool IsDataInitialized() const override;
    void Initialize() override;      // loads the record, or starts a new one (not saved)
    void GiveConsent() override;     // saves only when it changes
    void RemoveConsent() override;   // saves only when it changes
    bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven) override;   // nothing to migrate
    virtual std::string DataPrefsKey() const = 0;

protected:
    void Save();
    ConsentData consentData;
};

class CcpaConsentProvider : public ABaseConsentProvider {
public:
    static constexpr const char* CCPA_DATA_KEY = "ccpa";
    AutomationTypes Automation() const override { return AutomationTypes::AutoAcceptTerms | AutomationTypes::AutoAcceptConsent; }
    ConsentType GetConsentType() const override { return ConsentType::Ccpa; }
    bool IsActive() const override;
    std::string DataPrefsKey() const override { return CCPA_DATA_KEY; }
    const char* ClassName() const override { return "CcpaConsentProvider"; }
    bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven) override;   // the older "dgpr" and "ccpa"
};

class GdprConsentProvider : public ABaseConsentProvider {
public:
    static constexpr const char* GDPR_DATA_KEY = "gdpr";
    AutomationTypes Automation() const override
    {
        return AutomationTypes::AcceptConsentAfterTerms | AutomationTypes::DeclineTermsAfterConsentRemoval |
               AutomationTypes::RemoveConsentAfterTermsDeclined;
    }
    ConsentType GetConsentType() const override { return ConsentType::Gdpr; }
    bool IsActive() const override;
    std::string DataPrefsKey() const override { return GDPR_DATA_KEY; }
    const char* ClassName() const override { return "GdprConsentProvider"; }
    // The older native flag and "dgpr"; stores the migrated consent under "gdpr".
    bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven) override;
};

class DefaultConsentProvider : public ABaseConsentProvider {
public:
    static constexpr const char* DEFAULT_CONSENT_PROVIDER_PREFS_KEY = "DefaultConsentProvider";
    AutomationTypes Automation() const override { return AutomationTypes::AutoAcceptTerms | AutomationTypes::AutoAcceptConsent; }
    ConsentType GetConsentType() const override { return ConsentType::Undefined; }
    bool IsActive() const override { return true; }
    std::string DataPrefsKey() const override { return DEFAULT_CONSENT_PROVIDER_PREFS_KEY; }
    const char* ClassName() const override { return "DefaultConsentProvider"; }
    bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven) override;   // the US terms flag of "dgpr"
};

// The provider of the engine's editor; this program has no editor, so it is never active.
class EditorConsentProvider : public GdprConsentProvider {
public:
    static constexpr const char* EDITOR_PREFS_KEY = "EditorConsentProvider";
    ConsentType GetConsentType() const override { return ConsentType::Undefined; }
    bool IsActive() const override;
    std::string DataPrefsKey() const override { return EDITOR_PREFS_KEY; }
    const char* ClassName() const override { return "EditorConsentProvider"; }
    bool MigrateData(bool& wereTermsAccepted, bool& wasConsentGiven) override;
};

class ConsentProviderFactory {
public:
    // The first active of CCPA then GDPR, else the default provider; initialized.
    static std::unique_ptr<IConsentProvider> CreateConsentProvider();
};

} // namespace korvet

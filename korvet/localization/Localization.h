#pragma once

// The texts of the interface in the player's language. Tables are loaded for the current language
// (a test language from the debug page, English when the app is English-only, else the system
// language) and, when asked, for a fallback language consulted for missing texts. A missing text
// comes back as its key in square brackets ("[NewGame]"), so gaps show on screen.
//
// The module keeps its own status. Main thread only.

#include "engine/core/Event.h"
#include "korvet/core/modules/Module.h"
#include "korvet/localization/LocalizationData.h"
#include "korvet/localization/LocalizationLoader.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvet {

class Localization : public Module<Localization> {
public:
    static constexpr const char* ClassName = "Localization";
    static constexpr const char* StoredDataPrefsKey = "LocalizationStoredData";
    static constexpr const char* DefaultFolder = "Localization/Default";

    // The debug page's test-language choice, kept across runs.
    struct StoredData {
        bool TestModeEnable = false;
        DeviceLanguage TestModeLang = DeviceLanguage::English;
    };

    DeviceLanguage CurrentLanguage = DeviceLanguage::English;
    DeviceLanguage FallbackLanguage = DeviceLanguage::English;
    bool UseFallbackLanguage = false;
    engine::Event<> OnLocalizationUpdateEvent;   // after every reload of the tables

    bool UseInternalStatus() const override { return true; }

    // ---- Set-up ---------------------------------------------------------------------------------
    // May run again (each entry into the consent state); reloads everything and ends Ready.
    void Initialize(std::shared_ptr<ILocalizationLoader> loader, bool useFallbackLang, DeviceLanguage fallbackLang,
                    bool onlyEnglish);
    // "Localization/Default" then the app configuration's folders (each once, first kept).
    void InitializeByDefault();
    void UpdateLocalization();
    DeviceLanguage GetLanguage() const;

    // ---- Lookups ---------------------------------------------------------------------------------
    std::string Get(StringIds id) const;
    std::string Get(std::string_view key) const;   // an empty key comes back unchanged
    const std::map<std::string, std::string, std::less<>>& GetStrings() const { return data.GetStrings(); }

    // ---- Test mode ---------------------------------------------------------------------------------
    bool TestModeEnable() const { return storedData.TestModeEnable; }
    DeviceLanguage TestModeLang() const { return storedData.TestModeLang; }
    void SetTestMode(bool enable);
    void SetTestLanguage(DeviceLanguage language, bool turnTestModeOn);
    void SaveStoredData();

    // The folder name of a language's tables ("gr" for German, "sp" for Spanish; "en" for any
    // language without tables of its own).
    static std::string GetLangCode(DeviceLanguage language);

protected:
    void OnInstanceCreated() override;
    void OnDestroy() override;

private:
    void LoadStoredData();

    std::shared_ptr<ILocalizationLoader> loader;
    StoredData storedData;
    bool onlyEnglish = false;
    LocalizationData data;
    LocalizationData fallbackData;
};

void to_json(nlohmann::json& json, const Localization::StoredData& record);
void from_json(const nlohmann::json& json, Localization::StoredData& record);

} // namespace korvet

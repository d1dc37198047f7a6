#include "korvet/localization/Localization.h"

#include "korvet/core/data/JsonNumbers.h"

#include "engine/core/Application.h"
#include "korvet/core/config/AppDeclinationManager.h"
#include "korvet/core/data/DataCacheLite.h"
#include "korvet/core/logging/Logger.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace korvet {

void to_json(nlohmann::json& json, const Localization::StoredData& record)
{
    json = {{"TestModeEnable", record.TestModeEnable}, {"TestModeLang", static_cast<int>(record.TestModeLang)}};
}

void from_json(const nlohmann::json& json, Localization::StoredData& record)
{
    record = {};
    record.TestModeEnable = json.at("TestModeEnable").get<bool>();
    const int language = JsonNumbers::Int32At(json, "TestModeLang");
    if (language < 0 || language > static_cast<int>(DeviceLanguage::Unknown))
        throw std::out_of_range("TestModeLang is not a language number");
    record.TestModeLang = static_cast<DeviceLanguage>(language);
}

std::string Localization::GetLangCode(DeviceLanguage language)
{
    switch (language) {
    case DeviceLanguage::Danish: return "da";
    case DeviceLanguage::Dutch: return "nl";
    case DeviceLanguage::English: return "en";
    case DeviceLanguage::Finnish: return "fi";
    case DeviceLanguage::French: return "fr";
    case DeviceLanguage::German: return "gr";
    case DeviceLanguage::Greek: return "el";
    case DeviceLanguage::Italian: return "it";
    case DeviceLanguage::Japanese: return "ja";
    case DeviceLanguage::Norwegian: return "nb";
    case DeviceLanguage::Portuguese: return "pt-BR";
    case DeviceLanguage::Spanish: return "sp";
    case DeviceLanguage::Swedish: return "sv";
    case DeviceLanguage::ChineseSimplified: return "zh-Hans";
    default: return "en";
    }
}

void Localization::OnInstanceCreated()
{
    LocalizationString::SetResolver([](const std::string& key) {
        const Localization* module = Instance();
        return module ? module->Get(key) : key;
    });
}

void Localization::OnDestroy()
{
    if (Instance() == this) LocalizationString::SetResolver(nullptr);
}

void Localization::Initialize(std::shared_ptr<ILocalizationLoader> newLoader, bool useFallbackLang,
                              DeviceLanguage fallbackLang, bool englishOnly)
{
    loader = std::move(newLoader);
    UseFallbackLanguage = useFallbackLang;
    FallbackLanguage = fallbackLang;
    onlyEnglish = englishOnly;
    SetStatus(ModuleStatus::Initializing);
    LoadStoredData();
    UpdateLocalization();
    SetStatus(ModuleStatus::Ready);
}

void Localization::InitializeByDefault()
{
    std::vector<std::string> folders{DefaultFolder};
    const AppDeclination* configuration = AppDeclinationManager::CurrentDeclination();
    if (configuration) {
        for (const auto& folder : configuration->LocalizationFolders)
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    const bool useFallback = configuration ? configuration->LocalizationUseFallbackLang : true;
    const DeviceLanguage fallback = configuration ? configuration->LocalizationFallbackLang : DeviceLanguage::English;
    const bool englishOnly = configuration ? configuration->LocalizationOnlyEnglish : false;
    Initialize(std::make_shared<LocalizationLoaderResources>(std::move(folders)), useFallback, fallback, englishOnly);
}

void Localization::LoadStoredData()
{
    // A damaged record is kept aside by the cache; the defaults replace it and are written back,
    // so the next start reads a sound record.
    const bool stored = DataCacheLite::HasData(StoredDataPrefsKey);
    const auto record = DataCacheLite::LoadData<StoredData>(StoredDataPrefsKey);
    storedData = record.value_or(StoredData{});
    if (stored && !record) {
        Logger::LogWarning("Localization: the stored test-language record could not be read; defaults are used");
        SaveStoredData();
    }
}

DeviceLanguage Localization::GetLanguage() const
{
    if (storedData.TestModeEnable) return storedData.TestModeLang;
    if (onlyEnglish) return DeviceLanguage::English;
    return engine::Application::GetSystemLanguage();
}

void Localization::UpdateLocalization()
{
    CurrentLanguage = GetLanguage();
    data.Clear();
    if (loader) loader->Load(CurrentLanguage, data);
    fallbackData.Clear();
    if (loader && UseFallbackLanguage && FallbackLanguage != CurrentLanguage) loader->Load(FallbackLanguage, fallbackData);
    OnLocalizationUpdateEvent.Invoke();
}

std::string Localization::Get(StringIds id) const
{
    if (const std::string* text = data.Get(id)) return *text;
    if (UseFallbackLanguage)
        if (const std::string* text = fallbackData.Get(id)) return *text;
    return "[" + std::string(ToString(id)) + "]";
}

std::string Localization::Get(std::string_view key) const
{
    if (key.empty()) return std::string(key);
    if (const std::string* text = data.Get(key)) return *text;
    if (UseFallbackLanguage)
        if (const std::string* text = fallbackData.Get(key)) return *text;
    return "[" + std::string(key) + "]";
}

void Localization::SetTestMode(bool enable)
{
    storedData.TestModeEnable = enable;
    SaveStoredData();
    UpdateLocalization();
}

void Localization::SetTestLanguage(DeviceLanguage language, bool turnTestModeOn)
{
    storedData.TestModeLang = language;
    if (turnTestModeOn) storedData.TestModeEnable = true;
    SaveStoredData();
    UpdateLocalization();
}

void Localization::SaveStoredData()
{
    try {
        DataCacheLite::SaveData(StoredDataPrefsKey, storedData);
    } catch (const std::exception& e) {
        Logger::LogException(e);
    }
}

} // namespace korvet

/*
 * Fills a LocalizationData for one language from the text resources of the configured folders. All
 * tables are gathered before any is parsed, so a language without tables can be reported once.
 * They are then merged in the order gathered, which lets later folders win.
 */
#include "korvet/localization/LocalizationLoader.h"

#include "engine/core/Resources.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/localization/Localization.h"
#include "korvet/localization/LocalizationData.h"

namespace korvet {

void LocalizationLoaderResources::Load(DeviceLanguage language, LocalizationData& data)
{
    data.Clear();
    std::vector<engine::Resources::TextAsset> tables;
    for (const auto& folder : localizationFolders) {
        for (auto& table : engine::Resources::LoadAllTexts(folder + "/" + Localization::GetLangCode(language)))
            tables.push_back(std::move(table));
    }
    // insert().second is true only the first time a language is added, and the && keeps languages
    // that have tables out of the set.
    if (tables.empty() && warnedLanguages.insert(language).second) {
        // Every text of the language would show as its [id]: said once, not on every update.
        std::string where;
        for (const auto& folder : localizationFolders) where += (where.empty() ? "" : ", ") + folder + "/" + Localization::GetLangCode(language);
        Logger::LogErrorFormat("Localization: no string table for {0} under {1}; its texts show as their ids",
                               Localization::GetLangCode(language), where);
    }
    for (const auto& table : tables) {
        // The try sits inside the loop so that one bad table costs only itself; AddJsonData merges
        // nothing from a table it rejects.
        try {
            const auto unknown = data.AddJsonData(table.text);
            if (!unknown.empty()) {
                std::string message = "Parsing StringIds error (Add values to the enum): ";
                for (const auto& key : unknown) message += "\n" + key;
                Logger::LogWarning(message);
            }
        } catch (const LocalizationParseException& e) {
            Logger::LogErrorFormat("Localization: string table {0} skipped: {1}", table.path, e.what());
        }
    }
}

} // namespace korvet

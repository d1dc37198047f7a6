/*
 * Finds display texts in two ways: by StringIds through the localization module, and by string key
 * in JSON tables loaded here on first use. The key lookup goes from the current language to
 * English and then to the bracketed key. All tables sit in one static store behind a mutex, and
 * changing the folder empties it.
 */
#include "game/logic/controller/GameTexts.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "korvet/localization/Localization.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace solitaire {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct GameTextTables {
    // Guards both the folder and the loaded tables, which have to change together.
    std::mutex mutex;
    std::string folder = "Localization/Game";
    std::map<std::string, Table, std::less<>> byLanguage;   // loaded once per language code
};

GameTextTables& Tables()
{
    // Built on the first call, so the store exists for whichever caller comes first, even during
    // static initialization.
    static GameTextTables tables;
    return tables;
}

// Reads one language's table; a missing or damaged file is an empty table, logged once.
Table LoadTable(const std::string& folder, const std::string& code)
{
    Table table;
    const std::string path = folder + "/" + code + ".json";
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        // Only a missing English table is logged. Another language without a file stays silent,
        // and its keys are then looked up in English.
        if (code == "en") engine::Log::Warning("game texts: no table at '" + path + "'");
        return table;
    }
    // With exceptions turned off, damaged text parses to a discarded value, which is not an object
    // either, so the next check covers both cases.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("game texts: '" + path + "' is not a JSON object; its texts read in English");
        return table;
    }
    // Values that are not strings are skipped, so their keys count as missing and take the
    // fallback.
    for (const auto& [key, value] : json.items())
        if (value.is_string()) table.emplace(key, value.get<std::string>());
    return table;
}

// The caller must hold the mutex. An empty table is stored too, so a missing file is not looked
// for again until the folder changes. The reference stays good while other languages are added,
// since map nodes do not move, but not past a clear().
const Table& TableFor(GameTextTables& tables, const std::string& code)
{
    auto found = tables.byLanguage.find(code);
    if (found == tables.byLanguage.end())
        found = tables.byLanguage.emplace(code, LoadTable(tables.folder, code)).first;
    return found->second;
}

} // namespace

std::string GameTexts::Get(korvet::StringIds id)
{
    if (const korvet::Localization* localization = korvet::Localization::Instance()) return localization->Get(id);
    return std::string("[") + korvet::ToString(id) + "]";
}

std::string GameTexts::Get(std::string_view key)
{
    const korvet::Localization* localization = korvet::Localization::Instance();
    const std::string code =
        localization != nullptr ? korvet::Localization::GetLangCode(localization->CurrentLanguage) : std::string("en");
    GameTextTables& tables = Tables();
    std::lock_guard lock(tables.mutex);
    for (const std::string& language : {code, std::string("en")}) {
        const Table& table = TableFor(tables, language);
        // The text is copied out while the lock is held, so a later folder change cannot pull it
        // away from the caller.
        if (const auto found = table.find(key); found != table.end()) return found->second;
    }
    return "[" + std::string(key) + "]";
}

void GameTexts::SetGameTextFolder(std::string folder)
{
    GameTextTables& tables = Tables();
    std::lock_guard lock(tables.mutex);
    tables.folder = std::move(folder);
    // Paths are built from the folder only when a table loads; without this, languages already
    // loaded would keep their old texts.
    tables.byLanguage.clear();
}

} // namespace solitaire

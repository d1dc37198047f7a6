#include "game/logic/save/SaveLoadManager.h"

#include "korvet/core/logging/Logger.h"

namespace solitaire {

std::string SaveLoadManager::BuildGameKey(const std::optional<std::string>& date)
{
    return korvet::Logger::Format(GAME_KEYFORMAT, GAMEFOLDER_KEY, date ? *date : std::string(DEFAULTGAME_KEY));
}

void SaveLoadManager::SaveGame(const std::optional<std::string>& date, const GameDataSaved& record)
{
    try {
        korvet::DataCache::SaveData(CURRENT_GAME_FILENAME_KEY, date ? *date : std::string(), true);
        korvet::DataCache::SaveData(BuildGameKey(date), record, true);
    } catch (const std::exception& e) {
        korvet::Logger::LogErrorFormat("The game could not be saved: {0}", e.what());
    }
}

std::optional<std::string> SaveLoadManager::LoadCurrentGame()
{
    const std::optional<std::string> date = korvet::DataCache::LoadData<std::string>(CURRENT_GAME_FILENAME_KEY);
    if (!date || date->empty()) return std::nullopt;
    // A date whose game is not stored would have the default game dealt over: the text is set
    // aside and the default game read instead.
    if (!korvet::DataCache::HasData(BuildGameKey(date))) {
        korvet::DataCache::KeepAside(CURRENT_GAME_FILENAME_KEY, "it names the game '" + BuildGameKey(date) + "', which is not stored");
        return std::nullopt;
    }
    return date;
}

std::optional<GameDataSaved> SaveLoadManager::LoadGame(const std::optional<std::string>& date)
{
    const std::string key = BuildGameKey(date);
    // A record that does not decode is kept aside by the data cache itself.
    std::optional<GameDataSaved> record = korvet::DataCache::LoadData<GameDataSaved>(key);
    if (!record) return std::nullopt;
    if (std::optional<std::string> error = record->Validate()) {
        const std::string backupKey = korvet::DataCache::KeepAside(key, "the game cannot be played: " + *error);
        korvet::Logger::LogErrorFormat("The saved game under '{0}' cannot be played ({1}); it is kept under '{2}'", key,
                                       *error, backupKey);
        korvet::DataCache::RemoveData(key);
        return std::nullopt;
    }
    return record;
}

void SaveLoadManager::DestroySaveGame(const std::optional<std::string>& date)
{
    korvet::DataCache::RemoveData(BuildGameKey(date));
}

} // namespace solitaire

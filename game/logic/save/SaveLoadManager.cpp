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
    return date;
}

std::optional<GameDataSaved> SaveLoadManager::LoadGame(const std::optional<std::string>& date)
{
    const std::string key = BuildGameKey(date);
    // A record that does not decode is kept aside by the data cache itself.
    std::optional<GameDataSaved> record = korvet::DataCache::LoadData<GameDataSaved>(key);
    if (!record) return std::nullopt;
    if (std::optional<std::string> error = record->Validate()) {
        korvet::Logger::LogErrorFormat("The saved game under '{0}' cannot be played ({1}); it is kept under '{0}{2}'",
                                       key, *error, korvet::DataCache::BackupSuffix);
        korvet::IDataCacheStorage& storage = korvet::DataCache::Storage();
        storage.SetString(key + korvet::DataCache::BackupSuffix, storage.GetString(key));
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

#pragma once

#include "game/logic/save/GameDataSaved.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/modules/Singleton.h"

#include <optional>
#include <string>

namespace solitaire {

// Keeps the saved game, the statistics and the settings in the data cache under fixed keys.
// A stored game that cannot be read or played is logged, kept aside under its key plus ".bak"
// (numbered when taken), removed, and reported as absent; so is a "CurrentGame" naming a game
// that is not stored. Main thread only.
class SaveLoadManager : public korvet::Singleton<SaveLoadManager> {
public:
    static constexpr const char* CURRENT_GAME_FILENAME_KEY = "CurrentGame";
    static constexpr const char* GAMEFOLDER_KEY = "Games_";
    static constexpr const char* DEFAULTGAME_KEY = "Normal";
    static constexpr const char* GAME_KEYFORMAT = "{0}{1}";
    static constexpr const char* STATISTICS_KEY = "Statistics";
    static constexpr const char* SETTINGS_KEY = "Settings";

    // "Games_" followed by "Normal" for a game without a date, else by the date's text.
    static std::string BuildGameKey(const std::optional<std::string>& date);

    // "CurrentGame" gets the date's text (or ""), then the record goes under BuildGameKey(date).
    void SaveGame(const std::optional<std::string>& date, const GameDataSaved& record);
    // The date of the current game; none when "CurrentGame" is missing, empty, or names no stored game.
    std::optional<std::string> LoadCurrentGame();
    // The stored game for the date; none when nothing is stored or the record is not playable.
    std::optional<GameDataSaved> LoadGame(const std::optional<std::string>& date);
    void DestroySaveGame(const std::optional<std::string>& date);

    template <class Record> std::optional<Record> LoadStatistics() { return korvet::DataCache::LoadData<Record>(STATISTICS_KEY); }
    template <class Record> void SaveStatistics(const Record& record) { korvet::DataCache::SaveData(STATISTICS_KEY, record, true); }
    template <class Record> std::optional<Record> LoadSettings() { return korvet::DataCache::LoadData<Record>(SETTINGS_KEY); }
    template <class Record> void SaveSettings(const Record& record) { korvet::DataCache::SaveData(SETTINGS_KEY, record, true); }

private:
    friend class korvet::Singleton<SaveLoadManager>;
    SaveLoadManager() = default;
};

} // namespace solitaire

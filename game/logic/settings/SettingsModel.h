#pragma once

#include "game/logic/settings/GameSettingsModel.h"
#include "game/logic/ports/IPlayerSettings.h"
#include "game/logic/ports/IScreenManager.h"
#include "game/logic/ports/IThemeCatalog.h"
#include "game/logic/settings/SettingsItem.h"

#include <nlohmann/json_fwd.hpp>

namespace solitaire {

// The player's settings: six switches, the three theme choices and the rules of the next new
// game. Every setter stores the value and then raises the setting's change event with its row and
// the value, also when the value did not change. A theme id is always an index into its theme list
// for the current orientation (the theme catalog slot): every id set, loaded or imported is
// wrapped into the list. Not copyable: views subscribe to the model's own events.
class SettingsModel : public IPlayerSettings {
public:
    // The stored record ("Settings"): the ten fields under their own names, the rules as a nested
    // record {draw3, vegasScore}. A field missing from a stored record keeps its default.
    struct Values {
        bool winningDeals = false;
        bool soundOn = true;
        bool leftHanded = false;
        bool hintsOrJoker = true;
        bool timeOrMoves = true;
        bool vegasCumulative = true;
        int boardThemeID = 0;
        int cardBackThemeID = 0;
        int cardFrontThemeID = 0;
        bool draw3 = false;
        bool vegasScore = false;
    };

    // The defaults (the catalog's default themes), then the older native app's settings.
    SettingsModel();
    SettingsModel(const SettingsModel&) = delete;
    SettingsModel& operator=(const SettingsModel&) = delete;

    // ---- Values ---------------------------------------------------------------------------------
    bool WinningDeals() const { return winningDeals; }
    bool SoundOn() const { return soundOn; }
    bool LeftHanded() const { return leftHanded; }
    bool HintsOrJoker() const { return hintsOrJoker; }
    bool TimeOrMoves() const override { return timeOrMoves; }
    bool VegasCumulative() const { return vegasCumulative; }
    int BoardThemeID() const { return boardThemeID; }
    int CardBackThemeID() const { return cardBackThemeID; }
    int CardFrontThemeID() const { return cardFrontThemeID; }
    GameSettingsModel& GameSettings() { return gameSettings; }
    const GameSettingsModel& GameSettings() const { return gameSettings; }
    GameSettingsModel CurrentGameSettings() const override { return gameSettings; }

    void SetWinningDeals(bool value);
    void SetSoundOn(bool value);
    void SetLeftHanded(bool value);
    void SetHintsOrJoker(bool value);
    void SetTimeOrMoves(bool value);
    void SetVegasCumulative(bool value);
    void SetBoardThemeID(int value);     // wrapped into the list, then raised with the stored id
    void SetCardBackThemeID(int value);
    void SetCardFrontThemeID(int value);

    // ---- Records --------------------------------------------------------------------------------
    Values ToValues() const;
    // Replaces every value by the record's (theme ids wrapped); only the rules raise their events.
    void Apply(const Values& values);
    // Takes over the settings the older native app left (iOS only: nothing without a legacy store).
    void ConvertFromNative();

    // The id wrapped into a list of `count` themes (negative ids too); unchanged for an empty list.
    static int WrapThemeId(int id, int count);
    static int WrapThemeId(int id, ThemeKind kind); // against the catalog slot

    // ---- Change events --------------------------------------------------------------------------
    ToggleFieldChangeEvent WinningDealsActiveChange;
    ToggleFieldChangeEvent SoundActiveChange;
    ToggleFieldChangeEvent LeftHandChange;
    ToggleFieldChangeEvent HintJokerActiveChanged;
    ToggleFieldChangeEvent TimeMoveActiveChanged;
    ToggleFieldChangeEvent VegasCumulativeChanged;
    SwitchFieldChangeEvent BoardThemeChanged;
    SwitchFieldChangeEvent CardBackThemeChanged;
    SwitchFieldChangeEvent CardFrontThemeChanged;

private:
    bool winningDeals = false;
    bool soundOn = true;
    bool leftHanded = false;
    bool hintsOrJoker = true;
    bool timeOrMoves = true;
    bool vegasCumulative = true;
    int boardThemeID = 0;
    int cardBackThemeID = 0;
    int cardFrontThemeID = 0;
    GameSettingsModel gameSettings;
};

void to_json(nlohmann::json& json, const SettingsModel::Values& values);
void from_json(const nlohmann::json& json, SettingsModel::Values& values);

} // namespace solitaire

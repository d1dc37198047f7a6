#pragma once

#include "game/logic/settings/SettingsItem.h"

#include <cstdint>

namespace solitaire {

// The four rule sets of a game, as the analytics reports them.
enum class GameMode : std::int32_t { Normal1 = 0, Normal3 = 1, Vegas1 = 2, Vegas3 = 3 };

// The rule choices of one game: draw three or one, Vegas or standard scoring. Each game keeps its
// own copy, so a later change of the player's settings leaves a running game alone. Assigning a
// choice raises its change event, also when the value stays the same.
class GameSettingsModel {
public:
    GameSettingsModel();                                   // both off; raises both events
    GameSettingsModel(bool draw3, bool vegasScore);        // assigns draw3, then vegasScore
    GameSettingsModel(const GameSettingsModel& other);     // fresh events; assigns Draw3, then VegasScore
    GameSettingsModel& operator=(const GameSettingsModel& other); // through the setters; keeps this object's events

    bool Draw3() const { return draw3; }
    bool VegasScore() const { return vegasScore; }
    void SetDraw3(bool value);       // raises Draw3Change with (CARD_DRAWED, value)
    void SetVegasScore(bool value);  // raises VegasScoreActiveChanged with (VEGAS_SCORE, value)
    solitaire::GameMode GameMode() const;

    bool operator==(const GameSettingsModel& other) const
    {
        return draw3 == other.draw3 && vegasScore == other.vegasScore;
    }

    ToggleFieldChangeEvent Draw3Change;
    ToggleFieldChangeEvent VegasScoreActiveChanged;

private:
    bool draw3 = false;
    bool vegasScore = false;
};

} // namespace solitaire

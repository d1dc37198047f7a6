#pragma once

#include "game/logic/settings/GameSettingsModel.h"

namespace solitaire {

// The player's settings the game rules read: the rules of the next new game and the timed-game
// choice. Implemented over the settings model.
class IPlayerSettings {
public:
    virtual ~IPlayerSettings() = default;
    virtual GameSettingsModel CurrentGameSettings() const = 0;
    virtual bool TimeOrMoves() const = 0; // the timed game: ten-second penalties
};

} // namespace solitaire

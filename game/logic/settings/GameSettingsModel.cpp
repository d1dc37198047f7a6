/*
 * Keeps the two rule switches of a game and derives one of four modes from them; copying and
 * assigning go through the setters, so each copied value also raises its event.
 */
#include "game/logic/settings/GameSettingsModel.h"

namespace solitaire {

GameSettingsModel::GameSettingsModel()
{
    Draw3Change.Invoke(SettingsItem::CARD_DRAWED, false);
    VegasScoreActiveChanged.Invoke(SettingsItem::VEGAS_SCORE, false);
}

GameSettingsModel::GameSettingsModel(bool draw3, bool vegasScore)
{
    SetDraw3(draw3);
    SetVegasScore(vegasScore);
}

// Copies the values but not the listeners: the new object starts with events of its own.
GameSettingsModel::GameSettingsModel(const GameSettingsModel& other)
{
    SetDraw3(other.draw3);
    SetVegasScore(other.vegasScore);
}

GameSettingsModel& GameSettingsModel::operator=(const GameSettingsModel& other)
{
    if (this != &other) {
        SetDraw3(other.draw3);
        SetVegasScore(other.vegasScore);
    }
    return *this;
}

void GameSettingsModel::SetDraw3(bool value) { StoreAndRaise(draw3, value, Draw3Change, SettingsItem::CARD_DRAWED); }

void GameSettingsModel::SetVegasScore(bool value) { StoreAndRaise(vegasScore, value, VegasScoreActiveChanged, SettingsItem::VEGAS_SCORE); }
// Draw three with Vegas scoring gives Vegas3, draw three alone gives Normal3.
solitaire::GameMode GameSettingsModel::GameMode() const
{
    if (vegasScore) return draw3 ? GameMode::Vegas3 : GameMode::Vegas1;
    return draw3 ? GameMode::Normal3 : GameMode::Normal1;
}

} // namespace solitaire

/*
 * Keeps the score and announces it on a static event shared by all models, so listeners get the
 * new value but not which model sent it. Both working constructors go through SetValue, so
 * creating or restoring a score notifies listeners too.
 */
#include "game/logic/model/ScoreModel.h"

#include "game/logic/save/GameDataSaved.h"
#include "game/logic/rules/ScoreController.h"

namespace solitaire {

ScoreModel::ScoreModel(bool isVegas, bool isDraw3) : isVegas(isVegas), isDraw3(isDraw3)
{
    SetValue(isVegas ? ScoreController::VEGAS_INITIAL_VALUE : ScoreController::STANDARD_INITIAL_VALUE);
}

ScoreModel::ScoreModel(const GameDataSaved& savedGame)
{
    SetValue(savedGame.score);
    isVegas = savedGame.gameSettings.VegasScore();
    isDraw3 = savedGame.gameSettings.Draw3();
}

void ScoreModel::SetValue(int newValue)
{
    value = newValue;
    ScoreChangeEventHandler().Invoke(newValue);
}

engine::Event<int>& ScoreModel::ScoreChangeEventHandler()
{
    static engine::Event<int> event;
    return event;
}

} // namespace solitaire

/*
 * Holds a game's clock and announces its changes through static events, which all TimeModel
 * objects share; even constructing one raises the time event.
 */
#include "game/logic/model/TimeModel.h"

#include "game/logic/save/GameDataSaved.h"

#include <cmath>
#include <cstdio>

namespace solitaire {

TimeModel::TimeModel()
{
    SetGameTime(0.0f);
    tenSecondCounter = 0.0f;
}

TimeModel::TimeModel(const GameDataSaved& savedGame)
{
    SetGameTime(savedGame.time);
    // A saved time of 47.5 resumes with 7.5; the remainder is below ten, so no mark is raised
    // here.
    SetTenSecondCounter(std::fmod(savedGame.time, TEN_SECONDS));
}

void TimeModel::SetGameTime(float value)
{
    gameTime = value;
    GameTimeChangeEventHandler().Invoke(value);
}

bool TimeModel::SetTenSecondCounter(float value)
{
    if (value >= TEN_SECONDS) {
        // Ten comes off once per call, before the event, so handlers already see 0.5 after 10.5.
        tenSecondCounter = value - TEN_SECONDS;
        TenSecondPassedEventHandler().Invoke();
        return true;
    }
    tenSecondCounter = value;
    return false;
}

engine::Event<float>& TimeModel::GameTimeChangeEventHandler()
{
    static engine::Event<float> event;
    return event;
}

engine::Event<>& TimeModel::TenSecondPassedEventHandler()
{
    static engine::Event<> event;
    return event;
}

std::string TimeUtility::FormatTime(float seconds)
{
    // Fractions are dropped: 125.9 gives "02:05".
    const long total = seconds > 0.0f ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof(text), "%02ld:%02ld", total / 60, total % 60);
    return text;
}

} // namespace solitaire

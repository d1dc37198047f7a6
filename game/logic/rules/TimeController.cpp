/*
 * Adds tick seconds to the game time and the ten-second counter while running, and charges the
 * time penalty through the score controller. Start subscribes to the clock source's event, and
 * Pause takes that subscription back with the kept token.
 */
#include "game/logic/rules/TimeController.h"

#include "game/logic/controller/GameController.h"
#include "game/logic/rules/ScoreController.h"

namespace solitaire {

TimeController::TimeController(ScoreController& score) : score(score) {}

TimeController::~TimeController()
{
    Pause();
}

TimeController& TimeController::Instance()
{
    return GameController::Instance().Time();
}

void TimeController::SetTimeData(const TimeModel& model)
{
    timeData = model;
    Pause();
}

void TimeController::SetClockSource(ClockSource source)
{
    const bool wasRunning = isRunning;
    // The clock stops before the source is replaced, since Pause must ask the old source for the
    // event that holds the token.
    Pause();
    clockSource = std::move(source);
    if (wasRunning) Start();
}

void TimeController::SetTimedGameSetting(std::function<bool()> timed)
{
    isTimedGame = std::move(timed);
}

void TimeController::Start()
{
    if (isRunning) return;
    if (engine::Event<float>* tick = clockSource ? clockSource() : nullptr) {
        clockToken = tick->Add([this](float seconds) { OnTimeChanged(seconds); });
    }
    // Set even when no tick event was found, so a game without a source still counts the seconds
    // passed to OnTimeChanged.
    isRunning = true;
}

void TimeController::Pause()
{
    if (!isRunning) return;
    if (engine::Event<float>* tick = clockSource ? clockSource() : nullptr) tick->Remove(clockToken);
    isRunning = false;
}

void TimeController::OnTimeChanged(float seconds)
{
    if (!isRunning) return;
    timeData.SetGameTime(timeData.GameTime() + seconds);
    if (timeData.SetTenSecondCounter(timeData.TenSecondCounter() + seconds)) OnTenSecondPassed();
}

void TimeController::ApplyWizardPenalty()
{
    timeData.SetGameTime(timeData.GameTime() + WIZARD_SECONDS_PENALTY);
}

void TimeController::OnTenSecondPassed()
{
    // A game without a settings source plays timed, the setting's default.
    if (!isTimedGame || isTimedGame()) score.ApplyPenaltyForTimePassed();
}

} // namespace solitaire

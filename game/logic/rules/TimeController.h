#pragma once

#include "game/logic/model/TimeModel.h"
#include "engine/core/Event.h"

#include <functional>

namespace solitaire {

class ScoreController;

// The game clock: while it runs, each tick of the clock source adds the elapsed seconds to the
// game time and the ten-second counter; each ten-second mark costs the timed-game penalty when
// the player's timed setting is on. Instance() is the program's game's.
class TimeController {
public:
    static constexpr float WIZARD_SECONDS_PENALTY = 120.0f;

    explicit TimeController(ScoreController& score);
    ~TimeController();
    TimeController(const TimeController&) = delete;
    TimeController& operator=(const TimeController&) = delete;

    static TimeController& Instance(); // the program's game controller's

    TimeModel& TimeData() { return timeData; }
    const TimeModel& TimeData() const { return timeData; }
    void SetTimeData(const TimeModel& model); // and stops the clock

    // Gives the per-frame tick event the clock follows while it runs (the live TimeClock's), or
    // null; asked at every Start and Pause. Headless games have none and are ticked through
    // OnTimeChanged.
    using ClockSource = std::function<engine::Event<float>*()>;
    void SetClockSource(ClockSource source);
    // Whether the player's timed-game setting is on; read at every ten-second mark.
    void SetTimedGameSetting(std::function<bool()> isTimedGame);

    void Start();    // starting a running clock does nothing
    void Pause();    // pausing a stopped clock does nothing
    bool IsRunning() const { return isRunning; }

    void OnTimeChanged(float seconds); // a tick; ignored while the clock stands
    void ApplyWizardPenalty();         // 120 seconds at once; the counter is left alone

private:
    void OnTenSecondPassed();

    ScoreController& score;
    TimeModel timeData;
    bool isRunning = false;
    ClockSource clockSource;
    engine::EventToken clockToken{};
    std::function<bool()> isTimedGame;
};

} // namespace solitaire

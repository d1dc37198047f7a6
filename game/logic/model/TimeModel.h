#pragma once

#include "engine/core/Event.h"

#include <string>

namespace solitaire {

struct GameDataSaved;

// The game time of one game in seconds, and the seconds since its last ten-second mark.
// Assigning the time raises GameTimeChangeEventHandler; a counter that reaches ten drops by ten
// and raises TenSecondPassedEventHandler.
class TimeModel {
public:
    static constexpr float TEN_SECONDS = 10.0f;

    TimeModel();                                   // time 0 (raising its event), counter 0
    explicit TimeModel(const GameDataSaved& savedGame); // the record's time; the counter its remainder by ten

    float GameTime() const { return gameTime; }
    void SetGameTime(float value);
    float TenSecondCounter() const { return tenSecondCounter; }
    // Stores the value, or value - 10 once it reaches ten; answers whether a mark was passed.
    bool SetTenSecondCounter(float value);

    static engine::Event<float>& GameTimeChangeEventHandler();
    static engine::Event<>& TenSecondPassedEventHandler();

private:
    float gameTime = 0.0f;
    float tenSecondCounter = 0.0f;
};

// "mm:ss" of a number of seconds; the minutes are the whole minutes of the total (not limited to 59).
struct TimeUtility {
    static std::string FormatTime(float seconds);
};

} // namespace solitaire

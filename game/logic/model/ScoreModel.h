#pragma once

#include "engine/core/Event.h"

namespace solitaire {

struct GameDataSaved;

// The score of one game and the rule choices it is counted under. Every assignment of the value
// raises ScoreChangeEventHandler with the new value.
class ScoreModel {
public:
    ScoreModel() : ScoreModel(false, false) {}
    ScoreModel(bool isVegas, bool isDraw3);            // -52 for Vegas, else 0
    explicit ScoreModel(const GameDataSaved& savedGame);

    int Value() const { return value; }
    void SetValue(int newValue);
    static engine::Event<int>& ScoreChangeEventHandler();

    bool isVegas = false;
    bool isDraw3 = false;

private:
    int value = 0;
};

} // namespace solitaire

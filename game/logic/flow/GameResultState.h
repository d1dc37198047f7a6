#pragma once

#include "game/logic/flow/State.h"
#include "engine/core/Event.h"

namespace solitaire {

// The end of a won game over the game screen: reports the finished round and starts the board's
// end sequence; the closed end-of-game popup returns to play. A quit meanwhile deals and saves a
// new game, so the won game is not found again at the next start.
class GameResultState : public State {
public:
    static constexpr const char* ClassName = "GameResultState";
    static constexpr float EndGameDelay = 3.0f;
    using State::State;
    const char* Name() const override { return ClassName; }
    void OnEnter() override;
    void OnExit() override;

private:
    void OnPopupClosed();
    void OnApplicationQuit();

    engine::EventToken quitToken = 0;
};

} // namespace solitaire

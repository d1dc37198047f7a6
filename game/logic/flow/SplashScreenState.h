#pragma once

#include "game/logic/flow/State.h"

namespace solitaire {

// The splash: turns analytics collection on, shows the splash scene and, once it has loaded,
// starts the library's modules (without waiting for them) and moves on to play.
class SplashScreenState : public State {
public:
    static constexpr const char* ClassName = "SplashScreenState";
    static constexpr int SplashScene = 2;
    using State::State;
    const char* Name() const override { return ClassName; }
    void OnEnter() override;
    void OnExit() override;

private:
    void OnSceneLoaded(int buildIndex);
};

} // namespace solitaire

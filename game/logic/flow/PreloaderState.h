#pragma once

#include "game/logic/flow/State.h"

namespace solitaire {

// The first state: passes straight on to the consent state.
class PreloaderState : public State {
public:
    static constexpr const char* ClassName = "PreloaderState";
    using State::State;
    const char* Name() const override { return ClassName; }
    void OnEnter() override;
};

} // namespace solitaire

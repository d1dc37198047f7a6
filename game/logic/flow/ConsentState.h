#pragma once

#include "game/logic/flow/State.h"
#include "engine/core/Event.h"

namespace solitaire {

// The terms of use: starts the consent module and the localization, and while the terms are not
// accepted shows the user-agreement scene until the player accepts; then the splash state.
class ConsentState : public State {
public:
    static constexpr const char* ClassName = "ConsentState";
    static constexpr int UserAgreementScene = 1;
    using State::State;
    const char* Name() const override { return ClassName; }
    void OnEnter() override;
    void OnExit() override;

private:
    void OnSceneLoaded(int buildIndex);
    void OnAcceptClicked();

    engine::EventToken acceptToken = 0;
    engine::Event<>* acceptEvent = nullptr; // the agreement screen's, while subscribed
};

} // namespace solitaire

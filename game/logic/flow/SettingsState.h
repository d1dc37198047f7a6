#pragma once

#include "game/logic/flow/State.h"

namespace solitaire {

// The settings over the game screen: opens them and pops itself when they close or when the
// player withdraws consent (the terms are then declined, and play sends the flow back to consent).
class SettingsState : public State {
public:
    static constexpr const char* ClassName = "SettingsState";
    using State::State;
    const char* Name() const override { return ClassName; }
    void OnEnter() override;
    void OnExit() override;

private:
    void OnCloseSettings();
    void OnWithdrawConsent();
};

} // namespace solitaire

/*
 * Subscribes to the close and withdraw events before initializing the settings controller, so
 * neither can be missed while it opens. Either event pops this state, and its exit drops both
 * subscriptions.
 */
#include "game/logic/flow/SettingsState.h"

#include "game/logic/settings/SettingsController.h"
#include "game/logic/flow/StateMachine.h"
#include "korvet/privacy/ConsentManager.h"

namespace solitaire {

void SettingsState::OnEnter()
{
    SettingsController::CloseSettingsEventHandler().Add(this, &SettingsState::OnCloseSettings);
    SettingsController::WithdrawConsentClickedEvent().Add(this, &SettingsState::OnWithdrawConsent);
    SettingsController::Instance().Initialize();
}

void SettingsState::OnCloseSettings()
{
    stateMachine.PopState();
}

void SettingsState::OnWithdrawConsent()
{
    // Must come before the pop: PopState enters the play state at once, and that entry reads
    // whether the terms are accepted.
    if (korvet::ConsentManager* consent = korvet::ConsentManager::Instance()) consent->DeclineTerms(true);
    stateMachine.PopState();
}

void SettingsState::OnExit()
{
    SettingsController::CloseSettingsEventHandler().RemoveAll(this);
    SettingsController::WithdrawConsentClickedEvent().RemoveAll(this);
}

} // namespace solitaire

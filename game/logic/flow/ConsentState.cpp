/*
 * Runs the consent step of start-up: it readies consent and localization, then moves on to
 * SplashScreenState at once if the terms are already accepted. Otherwise it loads the agreement
 * scene, hooks the screen's accept event once that scene reports in, and moves on after the click.
 */
#include "game/logic/flow/ConsentState.h"

#include "game/logic/ports/IUserAgreementScreen.h"
#include "game/logic/flow/SplashScreenState.h"
#include "game/logic/flow/StateMachine.h"
#include "engine/core/SceneManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/localization/Localization.h"
#include "korvet/privacy/ConsentManager.h"

namespace solitaire {

void ConsentState::OnEnter()
{
    korvet::ConsentManager* consent = korvet::ConsentManager::Instance();
    // Initialize runs only on an instance created here, so entering with an existing one does not
    // repeat it.
    if (!consent) {
        consent = korvet::ConsentManager::CreateInstance();
        consent->Initialize();
    }
    korvet::Localization::CreateInstance()->InitializeByDefault();
    if (consent->AreTermsAccepted()) {
        stateMachine.SwitchTo<SplashScreenState>();
        return;
    }
    // Subscribing before the load is requested means its completion cannot be missed.
    engine::SceneManager::sceneLoaded.Add(this, &ConsentState::OnSceneLoaded);
    engine::SceneManager::LoadSceneAsync(UserAgreementScene);
}

void ConsentState::OnSceneLoaded(int buildIndex)
{
    // The event reports other scenes as well, and only the agreement scene has the screen needed
    // here.
    if (buildIndex != UserAgreementScene) return;
    IUserAgreementScreen* screen = korvet::ServiceLocator<IUserAgreementScreen>::Instance();
    if (!screen) {
        korvet::Logger::LogError("The user-agreement scene has no agreement screen");
        return;
    }
    // Should the scene load again, dropping the earlier handler keeps one click from being handled
    // twice.
    if (acceptEvent) acceptEvent->Remove(acceptToken);
    acceptEvent = &screen->ClickAcceptEvent();
    acceptToken = acceptEvent->Add([this] { OnAcceptClicked(); });
    screen->Initialize();
}

void ConsentState::OnAcceptClicked()
{
    if (korvet::ConsentManager* consent = korvet::ConsentManager::Instance()) consent->AcceptTerms(true);
    if (acceptEvent) acceptEvent->Remove(acceptToken);
    acceptEvent = nullptr;
    stateMachine.SwitchTo<SplashScreenState>();
}

void ConsentState::OnExit()
{
    // The scene event is static and would otherwise go on calling this state after it has been
    // left.
    engine::SceneManager::sceneLoaded.Remove(this, &ConsentState::OnSceneLoaded);
}

} // namespace solitaire

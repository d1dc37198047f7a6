/*
 * Loads the splash scene and waits for the scene event before touching the library. The handler
 * then collects and initializes the modules and switches to play, and that switch runs OnExit,
 * which ends the subscription.
 */
#include "game/logic/flow/SplashScreenState.h"

#include "game/logic/flow/PlayState.h"
#include "game/logic/flow/StateMachine.h"
#include "engine/core/SceneManager.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/privacy/ConsentManager.h"
#include "sdk/platform/AnalyticsCollection.h"

namespace solitaire {

void SplashScreenState::OnEnter()
{
    // Collection starts only with the player's consent; the analytics layer follows later changes.
    const korvet::ConsentManager* consent = korvet::ConsentManager::Instance();
    if (consent && consent->IsConsentGiven()) sdk::AnalyticsCollection::SetAnalyticsCollectionEnabled(true);
    engine::SceneManager::LoadSceneAsync(SplashScene);
    engine::SceneManager::sceneLoaded.Add(this, &SplashScreenState::OnSceneLoaded);
}

void SplashScreenState::OnSceneLoaded(int buildIndex)
{
    // The event reports other scenes too, so the build index is compared before anything starts.
    if (buildIndex != SplashScene) return;
    if (korvet::KorvetInitializer* initializer = korvet::KorvetInitializer::Instance()) {
        try {
            initializer->CollectModules();
            initializer->Initialize();
        } catch (const std::exception& e) {
            // The library reports its own failures; the game starts without it.
            korvet::Logger::LogException(e);
        }
    } else {
        korvet::Logger::LogError("No library initializer: the game starts without the library's modules");
    }
    // Reached on success, after a caught std::exception and without an initializer, so a library
    // failure of that kind does not hold the player on the splash.
    stateMachine.SwitchTo<PlayState>();
}

void SplashScreenState::OnExit()
{
    // The splash can be entered again after consent is withdrawn; a handler left over from the
    // first visit would then start the modules twice.
    engine::SceneManager::sceneLoaded.Remove(this, &SplashScreenState::OnSceneLoaded);
}

} // namespace solitaire

/*
 * Drives the game screen through three flags: m_SceneLoaded holds back the work in Update,
 * initialized marks the one-time library work as done, and gameEventsSubscribed tells whether
 * settings clicks and wins are heard. The first entry with accepted terms only requests the scene;
 * OnSceneLoaded sets its flag, and the next update subscribes and initializes the game. Coming
 * back from a pushed state finds the scene loaded, so it just subscribes again and shows the
 * footer.
 */
#include "game/logic/flow/PlayState.h"

#include "game/logic/flow/ConsentState.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/flow/GameResultState.h"
#include "game/logic/ports/IGameAds.h"
#include "game/logic/ports/IGameAnalytics.h"
#include "game/logic/settings/SettingsController.h"
#include "game/logic/flow/SettingsState.h"
#include "game/logic/flow/StateMachine.h"
#include "game/logic/statistics/StatisticsController.h"
#include "game/logic/deals/WinningDealsManager.h"
#include "engine/core/SceneManager.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/privacy/ConsentManager.h"

namespace solitaire {

namespace {
IGameAds* Ads() { return korvet::ServiceLocator<IGameAds>::Instance(); }
} // namespace

void PlayState::OnEnter()
{
    const korvet::ConsentManager* consent = korvet::ConsentManager::Instance();
    // Checked on every entry, because withdrawing consent in the settings pops back to here. A
    // missing manager counts as not accepted. Clearing both flags makes the next accepted entry
    // load the scene and report the screen again.
    if (!consent || !consent->AreTermsAccepted()) {
        m_SceneLoaded = false;
        initialized = false;
        GameController::Instance().Reset();
        // The switch runs this state's OnExit and the consent state's OnEnter before it returns,
        // so no entry work may follow it.
        stateMachine.SwitchTo<ConsentState>();
        return;
    }
    if (!m_SceneLoaded) {
        engine::SceneManager::sceneLoaded.Add(this, &PlayState::OnSceneLoaded);
        engine::SceneManager::LoadSceneAsync(GameScene);
        return;
    }
    SubscribeGameEvents();
    if (IGameAds* ads = Ads(); ads && ads->HasFooter()) ads->ShowFooter();
}

void PlayState::OnSceneLoaded(int buildIndex)
{
    if (buildIndex != GameScene) return;
    m_SceneLoaded = true;
    // Before the scene's own objects start: whoever deals the first game finds the deal lists.
    PrepareGameControllers();
}

void PlayState::PrepareGameControllers()
{
    WinningDealsManager::Instance().Setup("WinningDeals");
    SettingsController::Instance().SettingsData();
    StatisticsController::Instance();
}

void PlayState::Update()
{
    if (!m_SceneLoaded) return;
    // Analytics and the footer wait for the library, while the game below does not; until the
    // library is up, this block just tries again on each update.
    if (!initialized) {
        const korvet::KorvetInitializer* library = korvet::KorvetInitializer::Instance();
        if (library && library->Initialized) {
            if (IGameAnalytics* analytics = korvet::ServiceLocator<IGameAnalytics>::Instance()) {
                analytics->EventScreenChangeGame();
            }
            if (Ads()) stateMachine.StartRoutine(ShowFooterWhenAdsReady());
            initialized = true;
        }
    }
    // The game may already have been started by the table itself; the state listens either way.
    if (!gameEventsSubscribed) SubscribeGameEvents();
    GameController& game = GameController::Instance();
    if (!game.IsInitialized()) {
        PrepareGameControllers();
        game.Initialize();
    }
}

engine::Routine PlayState::ShowFooterWhenAdsReady()
{
    // Any finished status ends the wait: a module that failed or is switched off never becomes Ready.
    co_await engine::WaitWhile{[] {
        // Looked up afresh on each check and once more after the wait, so no pointer is kept
        // across the suspension.
        const IGameAds* ads = Ads();
        const std::optional<korvet::ModuleStatus> status = ads ? ads->Status() : std::nullopt;
        return !status || !korvet::IsFinished(*status);
    }};
    if (IGameAds* ads = Ads(); ads && ads->HasFooter()) ads->ShowFooter();
}

// Also runs when the settings or the result state is pushed on top, so the game's time is paused
// and the footer hidden under them.
void PlayState::OnExit()
{
    if (IGameAds* ads = Ads(); ads && ads->HasFooter()) ads->HideFooter();
    engine::SceneManager::sceneLoaded.Remove(this, &PlayState::OnSceneLoaded);
    GameController::Instance().Time().Pause();
    UnsubscribeGameEvents();
}

void PlayState::SubscribeGameEvents()
{
    // Removing first leaves one subscription to each event however often this runs; a doubled one
    // would push two states for one click.
    UnsubscribeGameEvents();
    GameController::SettingsClickedEvent().Add(this, &PlayState::OnSettingsClicked);
    GameController::GameFinishedEventHandler().Add(this, &PlayState::OnGameFinished);
    gameEventsSubscribed = true;
}

void PlayState::UnsubscribeGameEvents()
{
    GameController::SettingsClickedEvent().RemoveAll(this);
    GameController::GameFinishedEventHandler().RemoveAll(this);
    gameEventsSubscribed = false;
}

void PlayState::OnSettingsClicked()
{
    stateMachine.PushState<SettingsState>();
}

void PlayState::OnGameFinished()
{
    stateMachine.PushState<GameResultState>();
}

} // namespace solitaire

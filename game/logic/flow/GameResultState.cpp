/*
 * Entering announces the finished round, starts the board's end sequence and listens for the popup
 * closing and the application quitting. The popup's close pops this state, which runs OnExit here
 * and then enters the state below again. A quit only starts a new game and leaves the stack alone.
 */
#include "game/logic/flow/GameResultState.h"

#include "game/logic/flow/EndGamePopupEvents.h"
#include "game/logic/controller/GameController.h"
#include "game/logic/ports/IGameView.h"
#include "game/logic/flow/StateMachine.h"
#include "korvet/core/threads/ApplicationCallbackProvider.h"
#include "korvet/core/events/EventManager.h"

namespace solitaire {

void GameResultState::OnEnter()
{
    if (korvet::EventManager* events = korvet::EventManager::Instance()) events->EmitGameRoundFinished();
    if (IGameView* view = GameController::Instance().GetGameView()) view->EndGame(EndGameDelay);
    EndGamePopupEvents::CloseEvent().Add(this, &GameResultState::OnPopupClosed);
    if (korvet::ApplicationCallbackProvider* callbacks = korvet::ApplicationCallbackProvider::Instance()) {
        quitToken = callbacks->ApplicationQuitEventHandler.Add([this] { OnApplicationQuit(); });
    }
}

void GameResultState::OnPopupClosed()
{
    stateMachine.PopState();
}

void GameResultState::OnApplicationQuit()
{
    GameController::Instance().StartDefaultGame(std::nullopt);
}

void GameResultState::OnExit()
{
    EndGamePopupEvents::CloseEvent().RemoveAll(this);
    if (korvet::ApplicationCallbackProvider* callbacks = korvet::ApplicationCallbackProvider::Instance()) {
        // The quit handler is a lambda, so it is removed by its token rather than by owner; 0
        // means that entry found no callback provider.
        if (quitToken) callbacks->ApplicationQuitEventHandler.Remove(quitToken);
    }
    quitToken = 0;
}

} // namespace solitaire

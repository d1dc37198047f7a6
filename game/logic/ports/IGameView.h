#pragma once

#include "game/logic/model/StackType.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace engine {
class Component;
}

namespace solitaire {

class GameModel;

// What the game controller asks of the table beyond laying cards out (IBoardView): dragging,
// shaking and dropping cards, the hint preview, the pile taps, the start and end of a game, and
// the scene object its routines run on. Implemented by the board view. Positions given by the
// input are screen positions in pixels.
class IGameView {
public:
    virtual ~IGameView() = default;

    // Raised with the pile whose own place was tapped (a tap on a card goes to the card handlers).
    virtual engine::Event<StackType>& StackClickEventHandler() = 0;

    virtual engine::Vector3 ScreenToWorldPoint(const engine::Vector2& screenPosition) = 0; // main camera
    // Places the card at once (its move tween stopped), 50 units nearer the camera when pushToFront.
    virtual void UpdateCardPosition(int cardID, const engine::Vector3& position, bool pushToFrontScreen) = 0;
    virtual void ShakeCard(int cardID) = 0;
    // The pile under the release point, if any; the card itself takes no part in the test.
    virtual std::optional<StackType> TryDropCardOnStack(int cardID, const engine::Vector2& screenPosition) = 0;
    // Previews a suggested move: the card (with the cards above it) sliding to the pile; the card
    // is -1 for a draw (target Discard) or a turn of the waste (target Buy).
    virtual void ShowHint(int cardID, StackType target) = 0;
    // While set, every card animation plays in full (the automatic finish).
    virtual void SetForceFullAnimation(bool force) = 0;

    virtual void StartNewGameEvent(const GameModel& game) = 0; // a game was dealt (reports its start)
    virtual void EndGame(float delay) = 0;                     // the end-of-game sequence of a won game

    // The component the controller's routines (automatic finish, blocked-game check) run on; null
    // when the table has no scene object, in which case those routines do not run.
    virtual engine::Component* RoutineHost() = 0;
};

} // namespace solitaire

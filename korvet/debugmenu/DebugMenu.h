#pragma once

// Routes the game's swipes to the debug menu: on a debug device a swipe down opens the menu and a
// swipe up closes it; left and right do nothing. The swipe detector belongs to the game, which
// installs it as the swipe source; the menu subscribes while it exists and unsubscribes when it
// is destroyed.

#include "korvet/core/modules/SceneSingleton.h"

#include <functional>

namespace korvet {

enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

class DebugMenu : public SceneSingleton<DebugMenu> {
public:
    using SwipeHandler = std::function<void(SwipeDirection)>;
    using Unsubscribe = std::function<void()>;
    // Subscribes a handler to the swipes and returns how to take it off again.
    using SwipeSource = std::function<Unsubscribe(SwipeHandler)>;

    static void SetSwipeSource(SwipeSource source);   // before the menu is created
    static void ResetForTests();

    void OnSwipe(SwipeDirection direction);

protected:
    void OnSingletonReady() override;
    void OnDestruction() override;

private:
    Unsubscribe unsubscribe;
};

} // namespace korvet

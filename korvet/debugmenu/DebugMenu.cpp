/*
 * Connects a swipe source, held statically, to the debug menu system. The source must be set
 * before the singleton becomes ready, because that is when it is asked for a subscription; the
 * function it returns is kept and called at destruction.
 */
#include "korvet/debugmenu/DebugMenu.h"

#include "korvet/debugmenu/DebugMenuSystem.h"

namespace korvet {

namespace {

DebugMenu::SwipeSource& Source()
{
    static DebugMenu::SwipeSource source;
    return source;
}

} // namespace

// Replacing the source later does not move a subscription that already exists.
void DebugMenu::SetSwipeSource(SwipeSource source) { Source() = std::move(source); }

void DebugMenu::ResetForTests()
{
    Source() = nullptr;
    SceneSingleton<DebugMenu>::ResetForTests();
}

void DebugMenu::OnSingletonReady()
{
    if (!Source()) return;
    engine::Handle<DebugMenu> self(this);
    // The handle covers a source that still holds the handler after the menu is gone.
    unsubscribe = Source()([self](SwipeDirection direction) {
        if (DebugMenu* menu = self.Get()) menu->OnSwipe(direction);
    });
}

void DebugMenu::OnDestruction()
{
    if (unsubscribe) unsubscribe();
    unsubscribe = nullptr;
}

void DebugMenu::OnSwipe(SwipeDirection direction)
{
    DebugMenuSystem* system = DebugMenuSystem::Instance();
    // Both directions need the system to exist and be enabled, so closing by swipe stops working
    // too when it is disabled.
    if (!system || !system->DebugMenuEnabled()) return;
    if (direction == SwipeDirection::Up) {
        system->CloseMenu();
    } else if (direction == SwipeDirection::Down) {
        system->OpenMenu();
    }
}

} // namespace korvet

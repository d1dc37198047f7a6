/*
 * Fills the debug menu's page registry and later creates the menu system and console. The two
 * steps are separate calls: page registration only records what exists, while creation connects
 * the game's swipes and makes the objects. The swipe link goes through function objects, so the
 * menu library needs no knowledge of the game's swipe provider.
 */
#include "game/view/debug/DebugMenuSetup.h"

#include "game/view/board/SwipeProvider.h"
#include "game/view/debug/SolitaireDebugPage.h"
#include "game/view/sharing/SharingDebugMenu.h"
#include "engine/core/GameObject.h"
#include "korvet/adsmodule/AdsDebugMenu.h"
#include "korvet/analytics/AnalyticsDebugMenu.h"
#include "korvet/crosspromo/CrossPromoDebugMenu.h"
#include "korvet/debugmenu/DebugConsole.h"
#include "korvet/debugmenu/DebugMenu.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/DebugMenuSystem.h"
#include "korvet/debugpages/LibraryDebugPages.h"
#include "korvet/apprating/AppRatingDebugMenu.h"
#include "korvet/customevents/CustomEventsDebugPages.h"
#include "korvet/notifications/LocalNotificationsDebugMenu.h"
#include "korvet/playerdata/cloud/CloudDebugPages.h"
#include "korvet/playerdata/pages/AttDebugMenu.h"
#include "korvet/remoteconfig/RemoteConfigSystemDebugMenu.h"

namespace solitaire {

void RegisterDebugPages()
{
    korvet::RegisterLibraryDebugPages();
    korvet::RegisterCloudDebugPages();
    korvet::RegisterPlayerDataDebugPages();
    korvet::RegisterRemoteConfigDebugPages();
    korvet::DebugMenuPageRegistry::Register<korvet::AnalyticsDebugMenu>("AnalyticsDebugMenu");
    korvet::RegisterCustomEventsDebugPages();
    korvet::RegisterLocalNotificationsDebugPage();
    korvet::RegisterAdsDebugPage();
    korvet::RegisterAppRatingDebugPage();
    korvet::DebugMenuPageRegistry::Register<SharingDebugMenu>("SharingDebugMenu");
    korvet::CrossPromoDebugMenu::Register();
    korvet::DebugMenuPageRegistry::Register<SolitaireDebugPage>("SolitaireDebugPage");
}

void CreateDebugMenu()
{
    // Only hands over the way to subscribe; the inner handler is added when the menu calls this
    // function.
    korvet::DebugMenu::SetSwipeSource([](korvet::DebugMenu::SwipeHandler handler) -> korvet::DebugMenu::Unsubscribe {
        const engine::EventToken token = SwipeProvider::Swipe().Add([handler](SwipeDirection direction) {
            // The two enums are converted by number, so Up 0, Down 1, Right 2 and Left 3 must mean
            // the same in both. Reordering either one would change the menu's gestures without a
            // compile error.
            handler(static_cast<korvet::SwipeDirection>(direction));
        });
        // The token identifies this one subscription, so calling the returned function leaves
        // other swipe listeners in place.
        return [token] { SwipeProvider::Swipe().Remove(token); };
    });
    // The swipe source is set before this call, so it is already available to anything that
    // subscribes during creation.
    korvet::DebugMenuSystem::Create();
    // The console removes itself at creation; it reads its stored configuration first.
    engine::GameObject::Create("DebugConsole").AddComponent<korvet::DebugConsole>();
}

} // namespace solitaire

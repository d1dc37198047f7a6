/*
 * Offers two buttons that drive the sharing manager by hand. Share passes no picture, so a
 * screenshot is used, and without a configuration nothing is sent.
 */
#include "game/view/sharing/SharingDebugMenu.h"

#include "game/view/sharing/SharingManager.h"
#include "korvet/core/config/IRemoteConfigSystem.h"
#include "korvet/core/modules/ServiceLocator.h"

namespace solitaire {

void SharingDebugMenu::BuildPage()
{
    AddButton("Init", [] {
        SharingManager::Instance().Initialize(korvet::ServiceLocator<korvet::IRemoteConfigSystem>::Instance());
    }, "Initialize");
    AddButton("Share", [] { SharingManager::Instance().Share({}, {}); }, "Share");
}

} // namespace solitaire

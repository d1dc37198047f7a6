#include "korvet/debugpages/LibraryDebugPages.h"

#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/ExternalPage.h"
#include "korvet/debugpages/LibraryPages.h"

namespace korvet {

void RegisterLibraryDebugPages()
{
    DebugMenuPageRegistry::Register<MainPage>("MainPage");
    DebugMenuPageRegistry::Register<InfoPage>("InfoPage");
    DebugMenuPageRegistry::Register<DebugDeviceDebugMenuPage>("DebugDeviceDebugMenuPage");
    DebugMenuPageRegistry::Register<ExternalPage>("ExternalPage");
}

} // namespace korvet

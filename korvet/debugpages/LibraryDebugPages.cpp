/*
 * Ties the library's page classes to the debug menu by registering each type under its own class
 * name. A new library page needs a line here and the header that declares it, since nothing else
 * in this function finds pages.
 */
#include "korvet/debugpages/LibraryDebugPages.h"

#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/debugmenu/ExternalPage.h"
#include "korvet/debugpages/LibraryPages.h"
#include "korvet/debugpages/ModulePages.h"
#include "korvet/debugpages/NativePages.h"

namespace korvet {

void RegisterLibraryDebugPages()
{
    DebugMenuPageRegistry::Register<MainPage>("MainPage");
    DebugMenuPageRegistry::Register<InfoPage>("InfoPage");
    DebugMenuPageRegistry::Register<DebugDeviceDebugMenuPage>("DebugDeviceDebugMenuPage");
    // Registered like the others although it has no content of its own; its ShouldCreatePage stays
    // false until PageEnabled is set.
    DebugMenuPageRegistry::Register<ExternalPage>("ExternalPage");
    DebugMenuPageRegistry::Register<NativeUtilsDebugMenu>("NativeUtilsDebugMenu");
    DebugMenuPageRegistry::Register<EventManagerDebugMenu>("EventManagerDebugMenu");
    DebugMenuPageRegistry::Register<LocalizationDebugMenu>("LocalizationDebugMenu");
    DebugMenuPageRegistry::Register<NativePopupsDebugMenu>("NativePopupsDebugMenu");
    DebugMenuPageRegistry::Register<StatisticsDebugMenu>("StatisticsDebugMenu");
    DebugMenuPageRegistry::Register<FileCacheDebugMenu>("FileCacheDebugMenu");
    DebugMenuPageRegistry::Register<SafeAreaPage>("SafeAreaPage");
    DebugMenuPageRegistry::Register<ConsentDebugMenu>("ConsentDebugMenu");
    DebugMenuPageRegistry::Register<StatusBarDebugPage>("StatusBarDebugPage");
}

} // namespace korvet

#pragma once

// The debug page "Cross Promo": the platform's catalogue, the module's providers and rotation
// position, the entries before and after sorting with their installed state; it opens the mini
// store and logs a ready-made "cp_sorting_provider" value.

#include "korvet/crosspromo/CrossPromoTypes.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>

namespace korvet {

class CrossPromoDebugMenu : public DebugMenuPage, public ICrossPromoLocationDefiner {
public:
    std::string GetPageTitle() const override { return "Cross Promo"; }
    std::string LocationName() const override { return "CpDebugMenu"; }

    static std::string DataText();
    // {"id": true, ...} over the module's resource provider, in its order.
    static std::string SortingProviderStructure();
    void OpenMiniStore();
    static void DumpRCSortingProvider();   // the structure, to the log

    static void Register();   // puts the page into the debug menu

protected:
    void BuildPage() override;
};

} // namespace korvet

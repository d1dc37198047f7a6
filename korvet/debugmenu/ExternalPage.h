#pragma once

// A page filled from outside: it has no items of its own, and exists only when made through
// DebugMenuSystem::CreateExternalPage (which sets its title and PageEnabled before it is wired);
// one found by the menu's discovery is dropped.

#include "korvet/debugmenu/DebugMenuPage.h"

namespace korvet {

class ExternalPage : public DebugMenuPage {
public:
    std::string PageTitle;
    bool PageEnabled = false;

    std::string GetPageTitle() const override { return PageTitle; }
    bool ShouldCreatePage() const override { return PageEnabled; }
};

} // namespace korvet

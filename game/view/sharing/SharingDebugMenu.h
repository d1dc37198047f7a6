#pragma once

// The debug page "Sharing": starts the sharing manager with the remote configuration and shares.

#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>

namespace solitaire {

class SharingDebugMenu : public korvet::DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Sharing"; }

protected:
    void BuildPage() override;
};

} // namespace solitaire

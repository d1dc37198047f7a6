#pragma once

// The debug page "VIP": the benefits and the daily bonus of the VIP module, a button that collects
// the bonus and the configured subscriptions. Built, once, when the page becomes active and the
// module is Ready; "Rebuild Page" builds it anew.

#include "korvet/debugmenu/DebugMenuPage.h"

namespace korvet {

class VipStatusDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "VIP"; }
    static std::string GetBoolText(bool value);           // "True" green, "False" red
    static std::string GetActiveText(bool active);        // "Active" green, "Inactive" red

protected:
    void OnPageShown() override;

private:
    void Build();
    bool created = false;
};

} // namespace korvet

#pragma once

// The debug page "ATT": the tracking-permission gate's provider, decision and stored inputs, and a
// button that deletes the stored inputs. On an Android target it holds one line saying the prompt
// is not supported there.

#include "korvet/debugmenu/DebugMenuPage.h"

#include <optional>

namespace korvet {

class AttDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "ATT"; }
    static std::string GetInfo();
    static std::string AttCachedDataPrefsKey();
    // The class name of the gate's provider; none while the gate has no provider.
    static std::optional<std::string> ProviderClass();

protected:
    void BuildPage() override;
};

// Registers the "Inventory", "Store", "VIP" and "ATT" pages.
void RegisterPlayerDataDebugPages();

} // namespace korvet

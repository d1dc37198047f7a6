#pragma once

// The debug page "Remote Config": whether the fetch is running, and every key the remote
// configuration knows with its value, each behind a button that shows or hides it and a "Copy"
// button that puts the value on the clipboard.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>
#include <vector>

namespace korvet {

class RemoteConfigSystemDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Remote Config"; }

    static std::string StatusText();                       // "Idle", or yellow "Fetching"
    // A JSON object indented; anything else (a scalar, a string, broken JSON) as it stands.
    static std::string FormatValue(const std::string& value);
    void Refresh();
    std::size_t KeyCount() const { return buttonConfigs.size(); }

protected:
    void BuildPage() override;
    void OnPageShown() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForModule();

    std::vector<Control*> textConfigs;
    std::vector<Control*> buttonConfigs;   // the key buttons and the copy buttons
    engine::EventToken configToken = 0;
};

// Registers the page with the debug menu.
void RegisterRemoteConfigDebugPages();

} // namespace korvet

#pragma once

// The debug page "App Rating": the module's record, live, with buttons that count a rating event
// (with all its conditions) or show the prompt without any.

#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>

namespace korvet {

class AppRatingDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "App Rating"; }
    static std::string GetData();

protected:
    void BuildPage() override { RebuildPage(); }

private:
    void RebuildPage();
};

void RegisterAppRatingDebugPage();

} // namespace korvet

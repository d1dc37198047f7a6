#pragma once

// Debug pages of library modules: "Event Manager" (the round notifications), "File Cache" (the
// cached files and their expiry), "Localization" (the loaded table and the test language) and
// "Consent" (the consent state and its four actions).

#include "engine/core/Event.h"
#include "engine/core/SystemLanguage.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <vector>

namespace korvet {

class TextControl;
class ToggleControl;

class EventManagerDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Event Manager"; }

protected:
    void BuildPage() override;
};

class FileCacheDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "File Cache"; }
    static std::string GetStatus();

protected:
    void BuildPage() override;
};

// Waits for the localization module to be Ready, then subscribes to its reloads for as long as
// the page lives (and no longer: the subscription goes with the page).
class LocalizationDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Localization"; }
    static std::string GetStatus();
    void OnLocalizationUpdate();
    void AddButtonLanguage(engine::SystemLanguage language);
    static const std::vector<engine::SystemLanguage>& TestLanguages();
    int Refreshes() const { return refreshes; }

protected:
    void BuildPage() override;
    void OnDestroy() override;

private:
    engine::Routine BuildWhenReady();
    engine::Handle<ToggleControl> testModeToggle;
    engine::Handle<TextControl> strings;
    engine::EventToken updateToken = 0;
    int refreshes = 0;
};

// Waits until the consent module is Ready, then shows its state and four buttons.
class ConsentDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Consent"; }
    static std::string ProviderFlags();      // the provider's automation flags by name, ", " between

protected:
    void BuildPage() override;

private:
    engine::Routine BuildWhenReady();
};

} // namespace korvet

namespace korvet {

// "Statistics": rounds played and app launches once the module is Ready.
class StatisticsDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Statistics"; }
    static std::string GetStatus();

protected:
    void BuildPage() override;
};

} // namespace korvet

#pragma once

// Two debug pages: "Custom Event Lib" (the engine's state, counters and events, with buttons that
// change them) and "Crashlytics" (test logs and exceptions for crash reporting).

#include "korvet/customevents/CustomEventLibData.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <stdexcept>
#include <string>

namespace korvet {

class CustomEventLibDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Custom Event Lib"; }

    static std::string StatusText();
    static std::string FrameworksText();
    static std::string DataText();
    static std::string EventsText();
    static std::string MigrationText();
    static std::string ButtonTitle(CustomEventTrigger trigger);   // "Add 600 SecondsPlayed" for playtime
    static void AddTo(CustomEventTrigger trigger);                // 1, or 600 seconds, with a check

protected:
    void BuildPage() override;
};

class CrashlyticsDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Crashlytics"; }

    class TestException : public std::runtime_error {
    public:
        TestException();   // "Test Custom Exception: <version>"
    };

    void LogVersion();               // breadcrumb "Test Log <n><version>"
    int LogNumber() const { return logNumber; }
    static void ArrayOutOfBounds();  // a checked read past the end: throws std::out_of_range

protected:
    void BuildPage() override;

private:
    int logNumber = 0;
};

// Registers both pages with the debug menu.
void RegisterCustomEventsDebugPages();

} // namespace korvet

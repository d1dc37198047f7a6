#pragma once

// The "Analytics" debug page: whether the pipeline is ready, each provider's status and sent
// count, a test run that starts the pipeline if needed and fires every catalogue event over all
// enumeration values, and "Clear Data" for the in-memory launch and playtime record.

#include "engine/core/Routine.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>

namespace korvet {

class AnalyticsDebugMenu : public DebugMenuPage {
public:
    enum class Status { None = 0, Initializing = 1, InitializingError = 2, TestingEvents = 3, EventError = 4, Done = 5 };

    std::string GetPageTitle() const override { return "Analytics"; }

    void StartTest();                       // what "Test Common Events" does
    static void ClearData();                // what "Clear Data" does
    static void FireAllTestEvents();
    Status CurrentStatus() const { return status; }
    bool Initialized() const { return initialized; }
    std::string StatusText() const;
    std::string TestingStatusText() const;
    static std::string ProvidersText();

protected:
    void BuildPage() override;

private:
    engine::Routine TestRoutine();
    Status status = Status::None;
    bool initialized = false;
};

const char* ToString(AnalyticsDebugMenu::Status status);

} // namespace korvet

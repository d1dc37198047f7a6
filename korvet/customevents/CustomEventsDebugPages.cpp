/*
 * Builds two debug-menu pages, one that shows and changes the event engine's state and one that
 * produces test logs and exceptions for crash reporting. The engine page keeps no state: its texts
 * and buttons look up the singletons each time they run and cope with a missing instance. The
 * crash page holds only a log counter. RegisterCustomEventsDebugPages makes both pages known to
 * the menu under their class names.
 */
#include "korvet/customevents/CustomEventsDebugPages.h"

#include "engine/core/Application.h"
#include "korvet/customevents/CustomEventLib.h"
#include "korvet/customevents/CustomEventsiOSConversion.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/core/utilities/UiUtility.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace korvet {

namespace {
using C = DebugColorHelper;

bool Contains(const std::vector<std::string>& list, const std::string& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Number(float value)
{
    // Default stream formatting drops trailing zeros, so 2.5 shows as 2.5 where std::to_string
    // would give 2.500000.
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

// ---- Custom Event Lib ----------------------------------------------------------------------------------

std::string CustomEventLibDebugMenu::StatusText()
{
    const CustomEventLib* lib = CustomEventLib::Instance();
    if (!lib) return C::Yellow("Instance is NULL");
    // The const is cast away only to reach GetData; the record is bound as const and merely
    // counted here.
    const CustomEventLibData& data = const_cast<CustomEventLib*>(lib)->GetData();
    return C::Gray("Events " + C::White(std::to_string(lib->GetConfig().Conditions.size())) + "\nTriggered " +
                   C::White(std::to_string(data.TriggeredConditions.size())) + "\nPending " +
                   C::White(std::to_string(data.WaitingToBeSentEvents.size())));
}

std::string CustomEventLibDebugMenu::FrameworksText()
{
    const CustomEventLib* lib = CustomEventLib::Instance();
    if (!lib) return "";
    // A missing bridge and one that is not ready yet look the same on the page.
    return lib->Frameworks && lib->Frameworks->AreFrameworksReady() ? C::Green("Ready") : C::Yellow("Not Ready");
}

std::string CustomEventLibDebugMenu::DataText()
{
    CustomEventLib* lib = CustomEventLib::Instance();
    if (!lib) return "";
    const CustomEventLibData& data = lib->GetData();
    std::string text;
    // Only triggers present in the map get a line, in enum order, so a counter that was never
    // raised is left out rather than shown as 0.
    for (const auto& [trigger, count] : data.Events) text += C::Gray(ToString(trigger)) + " " + UiUtility::Bold(std::to_string(count)) + "\n";
    text += "Interstitial Ratio: " + UiUtility::Bold(C::White(Number(lib->InterstitialRatio()))) + "\n";
    text += "All Ads Ratio: " + UiUtility::Bold(C::White(Number(lib->AllAdsRatio()))) + "\n";
    text += C::Gray("Installation Date") + " " + UiUtility::Bold(data.InstalationDate.ToString()) + "\n";
    text += C::Gray("Daily Session Time Stamp") + " " + UiUtility::Bold(data.DailySessionTimeStamp.ToString());
    return text;
}

std::string CustomEventLibDebugMenu::EventsText()
{
    CustomEventLib* lib = CustomEventLib::Instance();
    if (!lib) return "";
    const CustomEventLibData& data = lib->GetData();
    std::string text;
    if (!lib->IsConsentGiven()) text += UiUtility::Bold(C::Red("Consent has not been given. Events will not be sent.")) + "\n";
    // Names come from the record first, which keeps events visible after their rule has left the
    // configuration. A configured rule that is pending or triggered therefore appears again in the
    // loop over the rules.
    for (const std::string& name : data.WaitingToBeSentEvents) text += UiUtility::Bold(name) + " " + C::Yellow("Pending") + "\n";
    for (const std::string& name : data.TriggeredConditions) text += UiUtility::Bold(name) + " " + C::Green("Triggered") + "\n";
    for (const auto& rule : lib->GetConfig().Conditions) {
        if (!rule) continue;
        std::string state = C::Gray("Not Triggered");
        // Pending is tested first, so it wins for a name found in both lists.
        if (Contains(data.WaitingToBeSentEvents, rule->Name)) state = C::Yellow("Pending");
        else if (Contains(data.TriggeredConditions, rule->Name)) state = C::Green("Triggered");
        text += UiUtility::Bold(rule->Name) + " " + state + "\n";
    }
    return text;
}

std::string CustomEventLibDebugMenu::MigrationText()
{
    CustomEventsiOSConversion* conversion = CustomEventsiOSConversion::Instance();
    return conversion ? conversion->GetStateString() : "CustomEventsiOSConversion not available";
}

std::string CustomEventLibDebugMenu::ButtonTitle(CustomEventTrigger trigger)
{
    // The 600 in the title must stay in step with the amount AddTo passes; it stands for ten
    // minutes of play.
    return trigger == CustomEventTrigger::SecondsPlayed ? std::string("Add 600 ") + ToString(trigger) : std::string("Add ") + ToString(trigger);
}

void CustomEventLibDebugMenu::AddTo(CustomEventTrigger trigger)
{
    if (CustomEventLib* lib = CustomEventLib::Instance())
        lib->IncreaseEventDebug(trigger, trigger == CustomEventTrigger::SecondsPlayed ? 600 : 1, true);
}

void CustomEventLibDebugMenu::BuildPage()
{
    AddText("Status", [] { return StatusText(); });
    AddText("Frameworks", [] { return FrameworksText(); });
    AddButton("Clear Data", [] {
        if (CustomEventLib* lib = CustomEventLib::Instance()) {
            // A new record is not all zeros: both dates become the current time and DailySession
            // starts at 1. Saving straight away replaces the stored copy as well.
            lib->SetData(CustomEventLibData());
            lib->Save();
        }
    }, "ClearData");
    AddButton("Send Test Event", [] {
        // Goes directly to the bridge, so no rule is evaluated and this code adds nothing to the
        // pending or triggered names.
        if (CustomEventLib* lib = CustomEventLib::Instance(); lib && lib->Frameworks) lib->Frameworks->SendEvent("test_event");
    }, "SendTestEvent");
    // The trigger is captured by value because the loop variable is gone by the time a button is
    // pressed.
    for (const CustomEventTrigger trigger : AllTriggers) AddButton(ButtonTitle(trigger), [trigger] { AddTo(trigger); }, "IncreaseEventDebug");
    AddButton("Force Check Triggers", [] {
        if (CustomEventLib* lib = CustomEventLib::Instance()) lib->CheckTriggers();
    }, "CheckTriggers");
    AddLongText("Data", [] { return DataText(); });
    AddLongText("Events", [] { return EventsText(); });
    AddLongText("Migration", [] { return MigrationText(); });
    // The import of the older iOS app's counters exists only where that app could have been.
    AddButton("Force Migration", [] {
        // Forcing skips both the test for old data and the already-migrated flag, so each press
        // adds the old counters on top of the current ones again.
        if (CustomEventsiOSConversion* conversion = CustomEventsiOSConversion::Instance()) conversion->Migrate(true);
    }, "ForceMigration");
    AddButton("Clear Flag", [] {
        // Resets only the import flag, after which an unforced migration can run again if old data
        // is still there.
        if (CustomEventsiOSConversion* conversion = CustomEventsiOSConversion::Instance()) conversion->ClearData();
    }, "ClearFlag");
}

// ---- Crashlytics ------------------------------------------------------------------------------------------

CrashlyticsDebugMenu::TestException::TestException()
    : std::runtime_error("Test Custom Exception: " + engine::Application::Version())
{
}

void CrashlyticsDebugMenu::LogVersion()
{
    // The number and the version are joined without a separator, so the first press on version
    // 1.2.0 logs "Test Log 01.2.0".
    sdk::CrashReporting::Log("Test Log " + std::to_string(logNumber) + engine::Application::Version());
    ++logNumber;
}

void CrashlyticsDebugMenu::ArrayOutOfBounds()
{
    // at() checks the index against the four elements and throws, whereas operator[] with 10 would
    // be undefined behaviour and might not fail visibly.
    const std::array<int, 4> values{};
    (void)values.at(10);
}

void CrashlyticsDebugMenu::BuildPage()
{
    AddText("Add Logs", "");
    // The button holds a handle instead of a raw this, and the press does nothing if the page can
    // no longer be resolved.
    engine::Handle<CrashlyticsDebugMenu> self(this);
    AddButton("Log KV Version", [self] {
        if (CrashlyticsDebugMenu* page = self.Get()) page->LogVersion();
    }, "LogVersion");
    AddText("Handled Internally", "");
    AddButton("Divide by Zero Error", [] {}, "DivideByZero");
    AddText("Throw Exceptions", "");
    AddButton("Custom Exception", [] {
        // This exception is built and reported but not thrown, so the callback returns normally;
        // the two buttons after it let theirs escape.
        const TestException exception;
        sdk::CrashReporting::RecordException("TestException", exception.what());
    }, "CustomException");
    AddButton("Array Out Of Bounds", [] { ArrayOutOfBounds(); }, "ArrayOutOfBounds");
    AddButton("Throw New Exception", [] { throw std::runtime_error("Test Crash"); }, "ThrowNewException");
}

void RegisterCustomEventsDebugPages()
{
    DebugMenuPageRegistry::Register<CustomEventLibDebugMenu>("CustomEventLibDebugMenu");
    DebugMenuPageRegistry::Register<CrashlyticsDebugMenu>("CrashlyticsDebugMenu");
}

} // namespace korvet

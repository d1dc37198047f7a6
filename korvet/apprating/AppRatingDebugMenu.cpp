/*
 * Builds a debug page that prints the rating module's record from memory and calls two of its
 * operations. Each callback looks the module up when it runs, so the page can be built before the
 * module exists; until then the buttons do nothing and the text says so.
 */
#include "korvet/apprating/AppRatingDebugMenu.h"

#include "korvet/apprating/AppRatingModule.h"
#include "korvet/core/utilities/UiUtility.h"
#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"

namespace korvet {

std::string AppRatingDebugMenu::GetData()
{
    const AppRatingModule* module = AppRatingModule::Instance();
    if (!module) return DebugColorHelper::Yellow("Module is NULL");
    const std::optional<AppRatingModule::StoredData>& data = module->GetData();
    // The record is missing between the module's creation and its Initialize.
    if (!data) return DebugColorHelper::Yellow("Data is NULL");
    std::string text;
    UiUtility::AppendValue(text, "LaunchCount", data->LaunchCount);
    UiUtility::AppendValue(text, "EventCount", data->EventCount);
    UiUtility::AppendValue(text, "RateClicked", data->RateClicked);
    UiUtility::AppendValue(text, "DontShow", data->DontShow);
    UiUtility::AppendField(text, "DateReminderPressed", data->DateReminderPressed);
    UiUtility::AppendField(text, "DateFirstLaunched", data->DateFirstLaunched);
    // A fresh record has no version until its first counted event and takes the nullptr branch.
    if (data->AppVersion) UiUtility::AppendValue(text, "AppVersion", *data->AppVersion);
    else UiUtility::AppendValue(text, "AppVersion", nullptr);
    return DebugColorHelper::Gray(text);
}

void AppRatingDebugMenu::RebuildPage()
{
    ClearPage();
    AddButton("Register Event", [] {
        if (AppRatingModule* module = AppRatingModule::Instance()) module->RegisterEventAndTryToShowPopup();
    }, "RegisterEventAndTryToShowPopup");
    // Passed as a function, not a finished text, so that the values can be read again.
    AddLongText("Data", [] { return GetData(); });
    AddButton("Show Popup", [] {
        if (AppRatingModule* module = AppRatingModule::Instance()) module->ShowRatingPopup();
    }, "ShowRatingPopup");
}

void RegisterAppRatingDebugPage() { DebugMenuPageRegistry::Register<AppRatingDebugMenu>("AppRatingDebugMenu"); }

} // namespace korvet

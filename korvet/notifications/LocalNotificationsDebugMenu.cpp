/*
 * Fills the reminders' debug page with rows and buttons that look up the LocalNotifications module
 * each time they are read or pressed, so the page also works while no module exists. The text rows
 * take callbacks to the static getters below, and the buttons call the module's operations
 * directly. Separate from these are the rows for single scheduled entries: while
 * showScheduledNotifications is set, each Update removes and adds them again, and
 * notificationInfoDebugItems remembers which controls they are.
 */
#include "korvet/notifications/LocalNotificationsDebugMenu.h"

#include "korvet/debugmenu/DebugColor.h"
#include "korvet/debugmenu/DebugMenuControls.h"
#include "korvet/debugmenu/DebugMenuPageRegistry.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativePopups.h"
#include "korvet/notifications/LocalNotifications.h"

#include <cstdio>

namespace korvet {

namespace {
// May give null, so each user here tests the pointer and falls back to a neutral text or does
// nothing.
LocalNotifications* Module() { return LocalNotifications::UnsafeInstance(); }
} // namespace

std::string LocalNotificationsDebugMenu::GetPermission()
{
    const LocalNotifications* module = Module();
    return module && module->HasPermission() ? "True" : "False";
}

// "None" stands both for a missing module and for a module that received no notification. Past
// that check the module cannot be null, because only a module can have supplied the response.
std::string LocalNotificationsDebugMenu::GetOpenFromNotification()
{
    LocalNotifications* module = Module();
    const std::optional<LocalNotificationResponse> received = module ? module->GetReceivedNotification() : std::nullopt;
    if (!received) return "None";
    return received->Info.Title + "\nRequestId: " + std::to_string(received->Info.RequestId) + "\nCount: " +
           std::to_string(module->GetCountOfOpenAppByNotification());
}

std::string LocalNotificationsDebugMenu::GetNextNotification()
{
    const LocalNotifications* module = Module();
    return DebugColorHelper::Yellow(module ? module->GetNextNotification() : std::string());
}

std::string LocalNotificationsDebugMenu::GetScheduled()
{
    const LocalNotifications* module = Module();
    return module ? module->GetScheduledString() : std::string();
}

std::string LocalNotificationsDebugMenu::GetRoundsPlayed()
{
    const LocalNotifications* module = Module();
    return std::to_string(module ? module->RoundsPlayed() : 0);
}

std::string LocalNotificationsDebugMenu::GetShowAtNumber() { return std::to_string(LocalNotifications::MinAmountOfRoundsPlayedToRequest); }

// The ticks are cut to whole seconds, then split into days and a clock. For 93784 seconds, days is
// 1 and rest is 7384, which gives 2 hours, 123 % 60 = 3 minutes and 4 seconds: "1 days, 02:03:04".
std::string LocalNotificationsDebugMenu::TimeLeftText(int requestId, TimeSpan left)
{
    const std::int64_t total = left.Ticks / TimeSpan::TicksPerSecond;
    const std::int64_t days = total / 86400;
    const std::int64_t rest = total % 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return "Request Id: " + std::to_string(requestId) + " Time Left: " + std::to_string(days) + " days, " + clock;
}

void LocalNotificationsDebugMenu::BuildPage()
{
    ClearPage();
    // These pointers belong to the rows of the previous build. Keeping them past ClearPage would
    // make the next hide pass them to RemoveItem again.
    notificationInfoDebugItems.clear();
    // The buttons capture this lookup and not a module pointer, so a press reaches the instance
    // that exists at that moment, even one created after the page was built.
    auto module = [] { return Module(); };
    AddButton("Clear Data", [module] { if (LocalNotifications* m = module()) m->ClearData(); }, "ClearData");
    AddText("Permission:", [] { return GetPermission(); });
    AddText("Open from notification:", [] { return GetOpenFromNotification(); });
    AddText("ShowAtRoundNumber", [] { return GetShowAtNumber(); });
    AddText("RoundsPlayed", [] { return GetRoundsPlayed(); });
    AddButton("Simulate End Round Challenge", [module] {
        if (LocalNotifications* m = module()) m->RegisterRoundAndTryToRequestPermission([] {});
    }, "RegisterRoundAndTryToRequestPermission");
    // The same operation as the button above, but its callback shows a popup, which makes the
    // callback's run visible on the device.
    if (Native::IsRunOnIos())
        AddButton("Register Round And Try To Request Permission", [module] {
            if (LocalNotifications* m = module())
                m->RegisterRoundAndTryToRequestPermission([] { NativePopups::Notify("Challenge accepted"); });
        }, "RegisterRoundAndTryToRequestPermission");
    AddButton("Request permission", [module] { if (LocalNotifications* m = module()) m->RequestNotificationPermission(); },
              "RequestNotificationPermission");
    // The delay is captured by value because the loop variable is gone by the time a button is
    // pressed.
    for (const int seconds : {1, 5, 60})
        AddButton("Test in " + std::to_string(seconds) + "s", [module, seconds] {
            if (LocalNotifications* m = module()) m->SendTestNotification(static_cast<float>(seconds));
        }, "SendTestNotification");
    AddButton("Remove Pending", [module] { if (LocalNotifications* m = module()) m->ClearScheduledNotifications(); },
              "ClearScheduledNotifications");
    AddButton("Dismiss Delivered", [module] { if (LocalNotifications* m = module()) m->RemoveDeliveredNotifications(); },
              "RemoveDeliveredNotifications");
    AddText("Info:", [] { return info; });
    // The reminders' texts run over several lines: long texts take the room they need.
    AddLongText("Next:", [] { return GetNextNotification(); });
    AddLongText("Upcoming: ", [] { return GetScheduled(); });
}

// The entry rows hold a finished string, not a callback, so the countdown only moves when the rows
// are replaced. Hiding first keeps the rows from piling up with each frame.
void LocalNotificationsDebugMenu::UpdateScheduledNotificationsList()
{
    if (!showScheduledNotifications) return;
    HideScheduledNotificationsList();
    ShowScheduledNotificationsList();
}

// The list is the only record of which controls are entry rows, so each must be removed from the
// page before the list is emptied.
void LocalNotificationsDebugMenu::HideScheduledNotificationsList()
{
    for (Control* item : notificationInfoDebugItems) RemoveItem(item);
    notificationInfoDebugItems.clear();
}

void LocalNotificationsDebugMenu::ShowScheduledNotificationsList()
{
    const LocalNotifications* module = Module();
    if (!module) return;
    // Read once before the loop, so the times left of all rows are measured from the same instant.
    const DateTime now = DateTime::UtcNow();
    for (const NotificationRef& entry : module->GetScheduledList()) {
        // Entry times are local while now is UTC, so the entry is converted before subtracting. At
        // UTC+2 an entry for 14:00 becomes 12:00, and at 11:30 UTC the row shows 00:30:00.
        const std::string value = TimeLeftText(entry.requestId, entry.time.ToUniversalTime() - now);
        notificationInfoDebugItems.push_back(&AddText("Message Id: " + std::to_string(entry.messageId), value));
    }
}

void RegisterLocalNotificationsDebugPage()
{
    DebugMenuPageRegistry::Register<LocalNotificationsDebugMenu>("LocalNotificationsDebugMenu");
}

} // namespace korvet

#pragma once

// The debug page "Local Notifications": the reminders' permission, the notification that opened
// the app, the iOS round count, the next and the upcoming reminders, and buttons that drive the
// module's operations by hand.

#include "korvet/core/time/DateTime.h"
#include "korvet/debugmenu/DebugMenuPage.h"

#include <string>
#include <vector>

namespace korvet {

class LocalNotificationsDebugMenu : public DebugMenuPage {
public:
    std::string GetPageTitle() const override { return "Local Notifications"; }

    static inline std::string info;   // the "Info:" row
    bool showScheduledNotifications = false;

    static std::string GetPermission();
    static std::string GetOpenFromNotification();
    static std::string GetNextNotification();
    static std::string GetScheduled();
    static std::string GetRoundsPlayed();
    static std::string GetShowAtNumber();
    // "Request Id: {0} Time Left: {1}" of one scheduled entry, measured from now.
    static std::string TimeLeftText(int requestId, TimeSpan left);

    void UpdateScheduledNotificationsList();
    void HideScheduledNotificationsList();
    void ShowScheduledNotificationsList();

protected:
    void BuildPage() override;
    void Update() override { UpdateScheduledNotificationsList(); }

private:
    std::vector<Control*> notificationInfoDebugItems;
};

void RegisterLocalNotificationsDebugPage();

} // namespace korvet

#pragma once

// Stand-in of the mobile-notifications package (Android channels and scheduled notifications, and
// the iOS authorization). Nothing is ever delivered: every call is written to the "notifications"
// outbox, and the pending notifications are kept in "<data dir>/platform/notifications.json" so a
// later run can be opened from one of them (SetOpenedFromNotification). Permission is granted
// unless the environment variable KV_NOTIFICATIONS is "denied". Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class MobileNotifications {
public:
    struct Channel {
        std::string id, name, description;
        int importance = 3;
    };
    struct Notification {
        int id = 0;                 // assigned by the package
        std::string channel, title, text, smallIcon, largeIcon;
        std::int64_t fireTimeUnix = 0;   // UTC seconds
    };
    // The notification whose tap opened the app.
    struct Intent {
        int id = 0;
        std::string title, text;
    };

    // ---- Android -------------------------------------------------------------------------------
    static void RegisterNotificationChannel(const Channel& channel);
    // Schedules one notification; returns the id the package gives it. `fireTimeLocal` is the
    // same instant as the device shows it, written beside the UTC time in the outbox.
    static int SendNotification(const Notification& notification, const std::string& fireTimeLocal);
    static void CancelAllScheduledNotifications();
    static void CancelAllDisplayedNotifications();
    static void CancelNotification(int id);
    static std::optional<Intent> GetLastNotificationIntent();

    // ---- iOS authorization ---------------------------------------------------------------------
    // The answer the platform gives: false until asked, then the environment's choice.
    static bool IsAuthorized();
    static bool RequestAuthorization();   // asks (once; later calls repeat the first answer)

    // ---- Environment and tests -----------------------------------------------------------------
    static bool PermissionGranted();      // KV_NOTIFICATIONS != "denied" (or the test setting)
    // The run was started by tapping the pending (or, once, scheduled) notification with this id.
    static void SetOpenedFromNotification(std::optional<int> id);
    static void SetPermissionForTests(std::optional<bool> granted);
    static std::vector<Notification> Pending();
    static std::vector<Channel> Channels();
    static void ResetForTests();
};

} // namespace sdk

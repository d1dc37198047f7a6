#pragma once

// The Android back-end of the reminders over the notifications package: one channel, scheduled
// notifications with their ids kept in the preference store, and the intent of the tapping that
// opened the app. The desktop runs it over the package's stand-in.

#include "korvet/notifications/ILocalNotificationsPlatform.h"

#include <vector>

namespace korvet {

class AndroidNotificationsPlatform : public ILocalNotificationsPlatform {
public:
    static constexpr const char* ChannelId = "game_channel0";
    static constexpr const char* SmallIconName = "app_notification_icon_small";
    static constexpr const char* LargeIconName = "app_notification_icon_large";
    static constexpr const char* ChannelDescription = "Game notification";
    static constexpr const char* SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY = "SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY";

    // The ids scheduled so far, stored directly in the preference store as {"ids": [...]}.
    struct ScheduledNotificationsList {
        std::vector<int> ids;
    };
    static ScheduledNotificationsList LoadScheduledList();   // empty when absent or unreadable

    std::optional<LocalNotificationResponse> GetLastReceivedNotification() override;
    void RequestNotificationPermission(PermissionCallback callback) override;
    void ScheduleTestNotification(float inSeconds) override;
    void ScheduleNotification(int id, const std::string& title, const std::string& text, TimeSpan inTime) override;
    void UnscheduleAll() override;
    void RemoveDeliveredNotifications() override;
    void GetNotificationPermission(PermissionCallback callback) override;

private:
    void RegisterChannel();
};

// The iOS back-end over the same stand-in: the permission is the system's authorization, which
// is false until the player has been asked.
class IosNotificationsPlatform : public AndroidNotificationsPlatform {
public:
    void RequestNotificationPermission(PermissionCallback callback) override;
    void GetNotificationPermission(PermissionCallback callback) override;
};

// The editor's back-end: schedules nothing and is never permitted.
class LocalNotificationsMock : public ILocalNotificationsPlatform {
public:
    std::optional<LocalNotificationResponse> GetLastReceivedNotification() override { return std::nullopt; }
    void RequestNotificationPermission(PermissionCallback callback) override;
    void ScheduleTestNotification(float inSeconds) override;
    void ScheduleNotification(int, const std::string&, const std::string&, TimeSpan) override {}
    void UnscheduleAll() override {}
    void RemoveDeliveredNotifications() override {}
    void GetNotificationPermission(PermissionCallback callback) override;
};

} // namespace korvet

#pragma once

// The platform side of the local reminders: scheduling, cancelling, the notification whose tap
// opened the app, and the permission. One implementation per platform; callbacks run on the main
// thread.

#include "korvet/core/time/DateTime.h"

#include <functional>
#include <optional>
#include <string>

namespace korvet {

struct LocalNotificationInfo {
    int RequestId = 0;
    std::string Title;
    std::string Text;
};

struct LocalNotificationAction {
    static constexpr const char* DefaultActionIdentifier = "DefaultActionIdentifier";
    static constexpr const char* DismissActionIdentifier = "DismissActionIdentifier";
};

struct LocalNotificationResponse {
    LocalNotificationInfo Info;
    std::string ActionIdentifier;
};

class ILocalNotificationsPlatform {
public:
    using PermissionCallback = std::function<void(bool granted)>;   // may be empty

    virtual ~ILocalNotificationsPlatform() = default;
    virtual std::optional<LocalNotificationResponse> GetLastReceivedNotification() = 0;
    virtual void RequestNotificationPermission(PermissionCallback callback) = 0;   // asks the player
    virtual void ScheduleTestNotification(float inSeconds) = 0;
    // One notification that fires `inTime` after now (a span between UTC instants).
    virtual void ScheduleNotification(int id, const std::string& title, const std::string& text, TimeSpan inTime) = 0;
    virtual void UnscheduleAll() = 0;
    virtual void RemoveDeliveredNotifications() = 0;
    virtual void GetNotificationPermission(PermissionCallback callback) = 0;       // never asks
};

} // namespace korvet

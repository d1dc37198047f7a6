#pragma once

// The two analytics events of the reminders, reached through the service slot
// ServiceLocator<INotificationsAnalytics>. Without an installed service the events are logged.

namespace korvet {

class INotificationsAnalytics {
public:
    virtual ~INotificationsAnalytics() = default;
    virtual void NotificationPermission(bool granted) = 0;
    virtual void AppOpenedByNotification(int count) = 0;
};

} // namespace korvet

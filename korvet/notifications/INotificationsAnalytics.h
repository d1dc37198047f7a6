#pragma once

// Where the reminders report their two analytics events: the service in the slot
// ServiceLocator<INotificationsAnalytics> when one is installed (tests record them there), else
// the Analytics facade.

namespace korvet {

class INotificationsAnalytics {
public:
    virtual ~INotificationsAnalytics() = default;
    virtual void NotificationPermission(bool granted) = 0;
    virtual void AppOpenedByNotification(int count) = 0;
};

} // namespace korvet

/*
 * Schedules local notifications on Android through sdk::MobileNotifications and keeps a list of
 * scheduled ids as JSON in the preference store. Scheduling loads the list, adds the id if it is
 * new and writes it back before sending; UnscheduleAll cancels everything and deletes the list.
 * The iOS methods request or report authorization, and the editor mock refuses permission and only
 * logs a test notification. The permission callbacks may be empty and run before the method
 * returns.
 */
#include "korvet/notifications/AndroidNotificationsPlatform.h"

#include "engine/core/PreferenceStore.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/logging/Logger.h"
#include "sdk/notifications/MobileNotifications.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace korvet {

namespace {

// A span as "[d.]hh:mm:ss".
std::string SpanText(TimeSpan span)
{
    // Whole seconds only, the fraction being cut toward zero: half a second below zero prints as
    // 00:00:00 without a sign. Dividing before the sign change also keeps the negation from
    // overflowing.
    std::int64_t seconds = span.Ticks / TimeSpan::TicksPerSecond;
    const bool negative = seconds < 0;
    if (negative) seconds = -seconds;
    char text[48];
    // 90061 seconds give 1 day, and the remainders 1, 1 and 1 print as 1.01:01:01. Below one day
    // the hours need no remainder, as they cannot reach 24.
    const std::int64_t days = seconds / 86400;
    if (days > 0)
        std::snprintf(text, sizeof text, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(days),
                      static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
                      static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void SaveScheduledList(const AndroidNotificationsPlatform::ScheduledNotificationsList& list)
{
    // The double braces build an object with one key, so ids 3 and 9999 are stored as
    // {"ids":[3,9999]}. LoadScheduledList reads the same key, and the two must change together.
    const nlohmann::json json = {{"ids", list.ids}};
    engine::PreferenceStore::Instance().SetString(AndroidNotificationsPlatform::SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY, json.dump());
}

} // namespace

AndroidNotificationsPlatform::ScheduledNotificationsList AndroidNotificationsPlatform::LoadScheduledList()
{
    ScheduledNotificationsList list;
    const std::string text = engine::PreferenceStore::Instance().GetString(SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY);
    // An empty text is an empty list and logs nothing; only a text that cannot be read leads to
    // the warning below.
    if (text.empty()) return list;
    try {
        const nlohmann::json json = nlohmann::json::parse(text);
        list.ids = JsonNumbers::Int32ListAt(json, "ids");
    } catch (const std::exception& e) {
        Logger::LogWarningFormat("AndroidNotificationsPlatform: the scheduled list cannot be read ({0}); it counts as empty", e.what());
        list.ids.clear();
    }
    return list;
}

// Both permission methods call this first. ScheduleNotification names ChannelId without
// registering it, so the channel has to be registered before anything is scheduled.
void AndroidNotificationsPlatform::RegisterChannel()
{
    sdk::MobileNotifications::RegisterNotificationChannel({ChannelId, "Default Channel", ChannelDescription, 3});
}

void AndroidNotificationsPlatform::GetNotificationPermission(PermissionCallback callback)
{
    RegisterChannel();
    if (callback) callback(sdk::MobileNotifications::PermissionGranted());
}

void AndroidNotificationsPlatform::RequestNotificationPermission(PermissionCallback callback)
{
    RegisterChannel();
    // The same steps as GetNotificationPermission: the callback gets the state that
    // PermissionGranted reports at this moment.
    if (callback) callback(sdk::MobileNotifications::PermissionGranted());
}

void AndroidNotificationsPlatform::ScheduleNotification(int id, const std::string& title, const std::string& text, TimeSpan inTime)
{
    ScheduledNotificationsList list = LoadScheduledList();
    // Scheduling an id again keeps its single entry, so the list does not grow with repeated
    // calls.
    if (std::find(list.ids.begin(), list.ids.end(), id) == list.ids.end()) list.ids.push_back(id);
    SaveScheduledList(list);

    // The delay is added once, in UTC; the Unix time and the local-time text both come from this
    // value and so name the same moment.
    const DateTime fireUtc = DateTime::UtcNow() + inTime;
    sdk::MobileNotifications::Notification notification;
    notification.channel = ChannelId;
    notification.title = title;
    notification.text = text;
    notification.smallIcon = SmallIconName;
    notification.largeIcon = LargeIconName;
    notification.fireTimeUnix = TimeHelper::ToUnixTime(fireUtc);
    sdk::MobileNotifications::SendNotification(notification, fireUtc.ToLocalTime().ToString());
}

void AndroidNotificationsPlatform::ScheduleTestNotification(float inSeconds)
{
    const TimeSpan span = TimeSpan::FromSeconds(inSeconds);
    Logger::Log("Sceduling notification in " + SpanText(span));
    // The fixed id means repeated tests share one entry in the saved list.
    ScheduleNotification(9999, "Title of notification", "This is a test notification!", span);
}

void AndroidNotificationsPlatform::UnscheduleAll()
{
    // Cancels without consulting the saved ids, so it works even if the list could not be read;
    // deleting the key then makes the next load start empty.
    sdk::MobileNotifications::CancelAllScheduledNotifications();
    engine::PreferenceStore::Instance().DeleteKey(SCHEDULED_NOTIFICATIONS_LIST_PREFS_KEY);
}

void AndroidNotificationsPlatform::RemoveDeliveredNotifications()
{
    sdk::MobileNotifications::CancelAllDisplayedNotifications();
}

std::optional<LocalNotificationResponse> AndroidNotificationsPlatform::GetLastReceivedNotification()
{
    const std::optional<sdk::MobileNotifications::Intent> intent = sdk::MobileNotifications::GetLastNotificationIntent();
    if (!intent) return std::nullopt;
    // Cancels by the id from the intent. The intent is a local copy, so its fields can still be
    // used for the response below.
    sdk::MobileNotifications::CancelNotification(intent->id);
    return LocalNotificationResponse{{intent->id, intent->title, intent->text}, LocalNotificationAction::DefaultActionIdentifier};
}

// ---- iOS -------------------------------------------------------------------------------------------

void IosNotificationsPlatform::RequestNotificationPermission(PermissionCallback callback)
{
    // Unlike GetNotificationPermission, which only reads the state, this makes the authorization
    // request and passes on its result.
    const bool granted = sdk::MobileNotifications::RequestAuthorization();
    if (callback) callback(granted);
}

void IosNotificationsPlatform::GetNotificationPermission(PermissionCallback callback)
{
    if (callback) callback(sdk::MobileNotifications::IsAuthorized());
}

// ---- Editor ----------------------------------------------------------------------------------------

void LocalNotificationsMock::RequestNotificationPermission(PermissionCallback callback)
{
    // The callback still runs, so code waiting for the answer goes on as if permission had been
    // refused.
    if (callback) callback(false);
}

void LocalNotificationsMock::GetNotificationPermission(PermissionCallback callback)
{
    if (callback) callback(false);
}

void LocalNotificationsMock::ScheduleTestNotification(float inSeconds)
{
    // Logs the local clock time at which the notification would fire, where the Android version
    // logs the length of the delay.
    const DateTime at = (DateTime::UtcNow() + TimeSpan::FromSeconds(inSeconds)).ToLocalTime();
    Logger::Log("Sceduling notification in " + at.ToString() + " but won't have any effect in Editor");
}

} // namespace korvet

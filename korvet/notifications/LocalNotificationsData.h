#pragma once

// The stored record of the local reminders ("local_notofications" in the data cache) and the
// repair of a record whose scheduled list cannot be read.

#include "korvet/core/time/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <utility>
#include <vector>

namespace korvet {

// One scheduled reminder. `time` is the instant it fires, held in local time.
struct NotificationRef {
    int requestId = 0;   // index into the day table
    int messageId = 0;   // index into the message list
    DateTime time;
};

// Hour of day (local) to the number of starts at that hour, in the order the hours were first
// counted; stored as an array of [hour, count] pairs so the order survives.
using HourCounter = std::vector<std::pair<int, int>>;

struct LocalNotificationsData {
    HourCounter AppOpenedHourCounter;
    std::vector<NotificationRef> scheduledNotifications;   // the last series, ascending time
    int targetMessageId = 0;        // the next series starts after this message
    int roundsPlayed = 0;           // iOS: accepted first questions
    int countOfOpenAppByNotification = 0;
    bool wasConfirmationAsked = false;   // iOS: the system's request was made

    int& HourCount(int hour);       // adds the hour (count 0) at the end when absent
};

// Every member of the record but the scheduled list, read under the same names.
struct LocalNotificationsPartialData {
    HourCounter AppOpenedHourCounter;
    int targetMessageId = 0;
    int roundsPlayed = 0;
    int countOfOpenAppByNotification = 0;
    bool wasConfirmationAsked = false;
};

class LocalNotificationsInvalidDataFixer {
public:
    // Reads the stored entry again as the partial record; throws when that fails too.
    static LocalNotificationsData FixData(const std::string& dataKey);
};

// Stored dates are the instant in UTC ("2027-03-28T11:05:00Z"); they come back in local time.
std::string ToStoredTime(const DateTime& time);
DateTime FromStoredTime(const nlohmann::json& json);   // throws std::invalid_argument

void to_json(nlohmann::json& json, const NotificationRef& entry);
void from_json(const nlohmann::json& json, NotificationRef& entry);
void to_json(nlohmann::json& json, const LocalNotificationsData& data);
void from_json(const nlohmann::json& json, LocalNotificationsData& data);
void from_json(const nlohmann::json& json, LocalNotificationsPartialData& data);

} // namespace korvet

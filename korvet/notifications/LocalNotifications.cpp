/*
 * Runs the reminders from start-up to the tap that reopens the app. Initialize creates a back-end,
 * loads the record, derives the preferred hour and the rotation start from it, then asks for the
 * permission; the answer arrives in OnStartupPermission, which may replace the series and sets
 * Ready. The order matters because the rotation start is read from the old series, and
 * ClearAndSchedule wipes that list. The record in `data` is shared by all these steps and reaches
 * the cache only through SaveData. Callbacks hold a handle to the module rather than a bare
 * pointer and give up when it is gone.
 */
#include "korvet/notifications/LocalNotifications.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "korvet/analytics/Analytics.h"
#include "korvet/core/config/AppDeclination.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/data/JsonNumbers.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/core/startup/KorvetInitializer.h"
#include "korvet/core/startup/KorvetModuleTable.h"
#include "korvet/core/utilities/LocalizationString.h"
#include "korvet/core/utilities/StringHelper.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativePopups.h"
#include "korvet/notifications/AndroidNotificationsPlatform.h"
#include "korvet/notifications/INotificationsAnalytics.h"
#include "sdk/crashreporting/CrashReporting.h"

#include <stdexcept>

namespace korvet {

namespace {

// The tick constants are 64-bit so that a sum such as 77 * TicksPerDay is not computed in int.
constexpr std::int64_t TicksPerMinute = 60 * TimeSpan::TicksPerSecond;
constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

// The one slot shared by SetPlatformFactoryForTests, which writes it, and CreatePlatform, which
// reads it. Being a function-local static, it is constructed on first use, whatever the order of
// static initialization.
LocalNotifications::PlatformFactory& FactoryOverride()
{
    static LocalNotifications::PlatformFactory factory;
    return factory;
}

// Whole hours since tick zero, modulo a day: 49 hours of ticks give hour 1. The caller passes
// local time, so the result is the player's clock hour.
int HourOf(const DateTime& local) { return static_cast<int>((local.Ticks / TicksPerHour) % 24); }

// Entries hold local times, so the entry is converted before its ticks are compared with a UTC
// instant. A time exactly equal to now has not passed yet.
bool HasPassed(const DateTime& time, const DateTime& nowUtc) { return time.ToUniversalTime().Ticks < nowUtc.Ticks; }

std::string Localized(const char* key) { return LocalizationString{key}.ToString(); }

} // namespace

// ---- Start-up --------------------------------------------------------------------------------------

void LocalNotifications::Initialize(const std::string& titleText, const std::optional<std::vector<std::string>>& messageList)
{
    // Both checks come before the first member is written, so a throw leaves the status and the
    // texts as they were.
    if (titleText.empty()) throw std::invalid_argument("Title can't be null or empty!");
    if (!messageList) throw std::invalid_argument("Messages can't be null (Parameter 'messages')");
    status = ModuleStatus::Initializing;
    title = titleText;
    messages = *messageList;
    platform = CreatePlatform();
    LoadData();
    UpdatePreferredHour();
    // Has to run before the permission is asked: a granted answer leads to ClearAndSchedule, which
    // empties the list this reads.
    UpdateRotationStart();
    // The answer may come after this call has returned, so the callback looks the module up again
    // and does nothing when it no longer exists.
    engine::Handle<LocalNotifications> self(this);
    platform->GetNotificationPermission([self](bool granted) {
        if (LocalNotifications* module = self.Get()) module->OnStartupPermission(granted);
    });
}

std::unique_ptr<ILocalNotificationsPlatform> LocalNotifications::CreatePlatform()
{
    // A test factory wins over the platform checks; an empty std::function counts as none.
    if (FactoryOverride()) return FactoryOverride()();
    if (Native::IsEditor()) return std::make_unique<LocalNotificationsMock>();
    if (Native::IsIos()) return std::make_unique<IosNotificationsPlatform>();
    // Android, and every other platform over the same package stand-in: a module without a
    // back-end could never answer the permission query.
    return std::make_unique<AndroidNotificationsPlatform>();
}

void LocalNotifications::OnStartupPermission(bool granted)
{
    hasPermission = granted;
    // The editor is never granted the permission, yet the series is still built there. Its
    // back-end ignores the requests, but the list in the record is filled and the debug texts have
    // something to show.
    if (granted || Native::IsEditor()) ClearAndSchedule();
    status = ModuleStatus::Ready;
    // Must be read before GetReceivedNotification, which sets the flag. It keeps one tap from
    // being counted twice in a run if the module is initialized again.
    const bool firstAnswer = !requestedReceivedRequestId;
    if (GetReceivedNotification() && firstAnswer) {
        data.countOfOpenAppByNotification = SaturatingAdd(data.countOfOpenAppByNotification, 1);
        SaveData();
        if (INotificationsAnalytics* analytics = ServiceLocator<INotificationsAnalytics>::Instance())
            analytics->AppOpenedByNotification(data.countOfOpenAppByNotification);
        else
            Analytics::AppOpenedByNotification(data.countOfOpenAppByNotification);
    }
}

// Tries three sources in turn: the stored record, what the fixer can rescue of it, and the
// default. An absent record is not an error and goes straight to the default. `data` is assigned
// only from a complete result, so a failed read never leaves it half filled.
const LocalNotificationsData& LocalNotifications::LoadData()
{
    if (!DataCache::HasData(DataSaveId)) {
        data = LocalNotificationsData();
        return data;
    }
    try {
        const std::optional<std::string> json = DataCache::LoadString(DataSaveId);
        // Thrown so that an undecodable record takes the same repair path as malformed JSON.
        if (!json) throw std::runtime_error("not Base64");
        data = DataCache::Deserialize<LocalNotificationsData>(*json);
        return data;
    } catch (const std::exception& e) {
        Logger::LogWarningFormat("LocalNotifications: the stored record cannot be read ({0}); repairing it", e.what());
    }
    sdk::CrashReporting::Log("LN data fixed when deserializing");
    try {
        data = LocalNotificationsInvalidDataFixer::FixData(DataSaveId);
    } catch (const std::exception& e) {
        // Nothing of it can be read: it is kept aside and the reminders start from the default.
        DataCache::KeepAside(DataSaveId, e.what());
        data = LocalNotificationsData();
    }
    return data;
}

void LocalNotifications::SaveData()
{
    // A failed write is logged and goes no further; the module carries on with the record in
    // memory.
    try {
        DataCache::SaveData(DataSaveId, data, true);
    } catch (const std::exception& e) {
        Logger::LogErrorFormat("LocalNotifications: the record cannot be written ({0})", e.what());
    }
}

// Counts this start under its local hour, then looks for the hour with the most starts. The
// comparison is strict, so on a tie the hour listed first wins: with 9 h and 20 h both at 7,
// whichever was recorded earlier is taken.
void LocalNotifications::UpdatePreferredHour()
{
    int& count = data.HourCount(HourOf(DateTime::Now()));
    count = SaturatingAdd(count, 1);
    int bestHour = -1;
    int bestCount = 0;
    for (const auto& [hour, hourCount] : data.AppOpenedHourCounter)
        if (bestHour < 0 || hourCount > bestCount) {
            bestHour = hour;
            bestCount = hourCount;
        }
    // Takes at least six starts in one hour to count as a habit. With a best count of 5
    // preferredHour keeps its value, initially -1, and ScheduleSeries draws from hoursRange.
    if (bestCount > 5) preferredHour = bestHour;
}

void LocalNotifications::UpdateRotationStart()
{
    const DateTime now = DateTime::UtcNow();
    for (const NotificationRef& entry : data.scheduledNotifications)
        if (HasPassed(entry.time, now)) {
            data.targetMessageId = entry.messageId;
            SaveData();
            return;
        }
}

// ---- Scheduling ------------------------------------------------------------------------------------

void LocalNotifications::ClearAndSchedule()
{
    // Cancel first: the new series reuses the ids from 0 upwards.
    if (platform) platform->UnscheduleAll();
    data.scheduledNotifications.clear();
    // ScheduleSeries indexes the messages without a check of its own, so an empty list must stop
    // here. Nothing is saved in that case.
    if (messages.empty()) return;
    ScheduleSeries();
}

void LocalNotifications::ScheduleSeries()
{
    if (!daysRange.empty() && !hoursRange.empty()) {
        const DateTime nowLocal = DateTime::Now();
        // Cutting off the ticks since midnight gives the start of today in local time, to which
        // the days, the hour and the minute are added.
        const DateTime base{nowLocal.Ticks - nowLocal.Ticks % TicksPerDay, DateTimeKind::Local};
        const int count = static_cast<int>(messages.size());
        // A stored rotation start below the list would index before it.
        int m = data.targetMessageId < 0 ? 0 : data.targetMessageId;
        for (int i = 0; i < static_cast<int>(daysRange.size()); ++i) {
            // Steps before use, so the series begins with the text after the stored one: with 3
            // messages and a stored 1 the order is 2, 0, 1, 2. A stored index beyond a shortened
            // list wraps to 0 on the first step.
            m = m + 1 < count ? m + 1 : 0;
            // A new hour is drawn for each reminder when there is no preferred one. The index
            // relies on Range leaving out its upper bound.
            const int hour = preferredHour >= 0 ? preferredHour : hoursRange[engine::Random::Range(0, static_cast<int>(hoursRange.size()))];
            const int minute = engine::Random::Range(0, 60);
            // The first day offset is 1, so even the earliest reminder falls on tomorrow and never
            // in the past. With preferred hour 19 and minute 30, a start today at 22:00 gives
            // tomorrow 19:30, then 19:30 two days after that.
            const DateTime time{base.Ticks + daysRange[i] * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute, DateTimeKind::Local};
            data.scheduledNotifications.push_back({i, m, time});
            if (platform) platform->ScheduleNotification(i, title, messages[m], time.ToUniversalTime() - DateTime::UtcNow());
        }
    }
    if (!data.scheduledNotifications.empty())
        Logger::ForceLogFormat("[Ns] KVLN1M: {0}", data.scheduledNotifications.front().time.ToString());
    // The stored times and message ids are what UpdateRotationStart examines at the next start.
    SaveData();
}

// ---- Operations ------------------------------------------------------------------------------------

void LocalNotifications::OnApplicationFocus(bool hasFocus)
{
    // On Android this cancels the notification that opened the app; nothing is counted.
    if (hasFocus && platform) (void)platform->GetLastReceivedNotification();
}

// The flag is set only once a back-end has been asked, so a call before Initialize returns nothing
// without using up the single query.
std::optional<LocalNotificationResponse> LocalNotifications::GetReceivedNotification()
{
    if (!requestedReceivedRequestId && platform) {
        receivedNotification = platform->GetLastReceivedNotification();
        requestedReceivedRequestId = true;
    }
    return receivedNotification;
}

// Does nothing off iOS, with the permission already given, or once the system question has been
// reached. A round counts only when the player accepts the first question: accepts 1 and 2 lead to
// the challenge, accept 3 to the system's request.
void LocalNotifications::RegisterRoundAndTryToRequestPermission(std::function<void()> onAcceptChallenge)
{
    if (!Native::IsIos() || hasPermission || data.wasConfirmationAsked) return;
    engine::Handle<LocalNotifications> self(this);
    // Captures only the caller's callback, not the module, so the second question does not depend
    // on the module's lifetime.
    auto challenge = [onAcceptChallenge] {
        const std::string challengeTitle =
            StringHelper::ReplaceIgnoreCase(Localized("ln_title2"), "{appName}", engine::Application::ProductName());
        NativePopups::Question(challengeTitle, Localized("ln_message2"), Localized("accept"), onAcceptChallenge, Localized("decline"), {});
    };
    NativePopups::Question(Localized("ln_title"), Localized("ln_message"), Localized("accept"), [self, challenge] {
        LocalNotifications* module = self.Get();
        if (!module) return;
        module->data.roundsPlayed = SaturatingAdd(module->data.roundsPlayed, 1);
        const bool askSystem = module->data.roundsPlayed >= MinAmountOfRoundsPlayedToRequest;
        // Set and saved before the request goes out, so these questions do not return whatever the
        // player answers.
        if (askSystem) module->data.wasConfirmationAsked = true;
        module->SaveData();
        if (askSystem) module->RequestNotificationPermission();
        else challenge();
    }, Localized("decline"), {});
}

void LocalNotifications::RequestNotificationPermission()
{
    if (!platform) {
        Logger::LogWarning("LocalNotifications: the permission cannot be asked before the module has started");
        return;
    }
    engine::Handle<LocalNotifications> self(this);
    platform->RequestNotificationPermission([self](bool granted) {
        LocalNotifications* module = self.Get();
        if (!module) return;
        // A grant builds the series at once instead of waiting for the next start. A refusal
        // changes no state and is only reported.
        if (granted) {
            module->hasPermission = true;
            module->ClearAndSchedule();
        }
        module->ReportPermission(granted);
    });
}

void LocalNotifications::ReportPermission(bool granted)
{
    if (INotificationsAnalytics* analytics = ServiceLocator<INotificationsAnalytics>::Instance())
        analytics->NotificationPermission(granted);
    else
        Analytics::NotificationPermission(granted);
}

// The fresh series is saved by ScheduleSeries, so a record exists again afterwards unless there
// are no messages. preferredHour is not recomputed and stays in force for this run.
void LocalNotifications::ClearData()
{
    DataCache::RemoveData(DataSaveId);
    data = LocalNotificationsData();
    ClearAndSchedule();
}

void LocalNotifications::ClearScheduledNotifications()
{
    if (platform) platform->UnscheduleAll();
    data.scheduledNotifications.clear();
}

void LocalNotifications::RemoveDeliveredNotifications()
{
    if (platform) platform->RemoveDeliveredNotifications();
}

void LocalNotifications::SendTestNotification(float inSeconds)
{
    if (platform) platform->ScheduleTestNotification(inSeconds);
}

// Uses the title given to Initialize. The reminder is not entered in the record, so the debug
// texts do not list it, and the next ClearAndSchedule cancels it with the rest. The series itself
// occupies ids 0 to 38.
void LocalNotifications::ScheduleNotification(int requestId, const std::string& text, TimeSpan inTime)
{
    if (platform) platform->ScheduleNotification(requestId, title, text, inTime);
}

// ---- Debug texts -----------------------------------------------------------------------------------

std::string LocalNotifications::MessageText(int messageId) const
{
    // A loaded record may refer to a longer message list than the one configured now, hence the
    // range check.
    return messageId >= 0 && messageId < static_cast<int>(messages.size()) ? messages[messageId] : std::string();
}

std::string LocalNotifications::GetScheduledString() const
{
    std::string text;
    for (const NotificationRef& entry : data.scheduledNotifications)
        text += "\n\n" + MessageText(entry.messageId) + "\nDate: " + entry.time.ToString() + "\nPosition: " + std::to_string(entry.requestId);
    return text;
}

std::string LocalNotifications::GetNextNotification() const
{
    const DateTime now = DateTime::UtcNow();
    // The series is stored in ascending date order, so the first entry still ahead is also the
    // soonest.
    for (const NotificationRef& entry : data.scheduledNotifications)
        if (entry.time.ToUniversalTime().Ticks > now.Ticks) return entry.time.ToString() + "\n" + MessageText(entry.messageId);
    return "";
}

// ---- Tests and start-up ----------------------------------------------------------------------------

void LocalNotifications::SetPlatformFactoryForTests(PlatformFactory factory) { FactoryOverride() = std::move(factory); }

void LocalNotifications::InstallModuleBinding()
{
    ModuleBinding binding;
    binding.initialize = [](KorvetInitializer& initializer) {
        // The casts bring the platform configurations to their common base, which the conditional
        // operator needs to yield a single type.
        const AppDeclination& configuration = Native::IsIos()       ? static_cast<const AppDeclination&>(initializer.IosConfiguration())
                                              : Native::IsAndroid() ? static_cast<const AppDeclination&>(initializer.AndroidConfiguration())
                                                                    : initializer.Configuration();
        LocalNotifications::Instance()->Initialize(configuration.NotificationTitle.ToString(), configuration.NotificationMessagesStr());
    };
    // A null instance stays null through the cast, so whoever reads the status has to allow for
    // it.
    binding.statusProvider = [] { return static_cast<IModuleStatus*>(LocalNotifications::UnsafeInstance()); };
    KorvetModuleBindings::Set("LocalNotifications", std::move(binding));
}

} // namespace korvet

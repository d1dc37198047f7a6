#pragma once

// The library module that brings the player back with local reminders. At every start with
// permission it replaces the previous series by 39 reminders over the next 77 days, at the hour
// the player usually starts once that habit is clear (else at 13, 19 or 20 h), each with the next
// configured text in rotation. It counts runs opened from a reminder, and on iOS asks for the
// permission after won games through native questions. State: the data-cache record
// "local_notofications". Main thread only.

#include "korvet/core/modules/ModuleStatus.h"
#include "korvet/core/modules/PersistentSingleton.h"
#include "korvet/notifications/ILocalNotificationsPlatform.h"
#include "korvet/notifications/LocalNotificationsData.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korvet {

// What the debug page reads and writes.
class ILocalNotificationsDebug {
public:
    virtual ~ILocalNotificationsDebug() = default;
    virtual const LocalNotificationsData& GetData() const = 0;
    virtual void SaveData() = 0;
    virtual const LocalNotificationsData& LoadData() = 0;
    virtual std::string GetScheduledString() const = 0;
};

class LocalNotifications : public PersistentSingleton<LocalNotifications>, public IModuleStatus, public ILocalNotificationsDebug {
public:
    static constexpr const char* DataSaveId = "local_notofications";
    static constexpr int MinAmountOfRoundsPlayedToRequest = 3;

    // ---- Start-up --------------------------------------------------------------------------------
    // Throws std::invalid_argument for an empty title or a missing message list (nothing else
    // happens then). Otherwise creates the platform's back-end, loads the record, counts this
    // start's hour and asks the back-end for the permission; Ready follows its answer.
    void Initialize(const std::string& title, const std::optional<std::vector<std::string>>& messages);
    ModuleStatus Status() const override { return status; }
    bool HasPermission() const { return hasPermission; }

    // ---- Operations --------------------------------------------------------------------------------
    // iOS only: the permission questions after a won game; `onAcceptChallenge` runs when the player
    // takes up the challenge of the second question.
    void RegisterRoundAndTryToRequestPermission(std::function<void()> onAcceptChallenge);
    void RequestNotificationPermission();
    void ClearData();                       // a default record and a fresh series, permission or not
    void ClearScheduledNotifications();     // cancels everything; the record is not written
    void RemoveDeliveredNotifications();
    void SendTestNotification(float inSeconds);
    void ScheduleNotification(int requestId, const std::string& text, TimeSpan inTime);
    // The notification that opened the app: asked of the back-end once per run, then kept.
    std::optional<LocalNotificationResponse> GetReceivedNotification();

    const std::vector<NotificationRef>& GetScheduledList() const { return data.scheduledNotifications; }
    int GetCountOfOpenAppByNotification() const { return data.countOfOpenAppByNotification; }
    int RoundsPlayed() const { return data.roundsPlayed; }
    int PreferredHour() const { return preferredHour; }
    const std::string& Title() const { return title; }
    const std::vector<std::string>& Messages() const { return messages; }

    // ---- Debug texts -------------------------------------------------------------------------------
    std::string GetScheduledString() const override;
    std::string GetNextNotification() const;
    std::string MessageText(int messageId) const;   // "" outside the list

    // ---- ILocalNotificationsDebug ------------------------------------------------------------------
    const LocalNotificationsData& GetData() const override { return data; }
    void SaveData() override;
    const LocalNotificationsData& LoadData() override;

    // ---- Tests -------------------------------------------------------------------------------------
    using PlatformFactory = std::function<std::unique_ptr<ILocalNotificationsPlatform>()>;
    static void SetPlatformFactoryForTests(PlatformFactory factory);   // null: by the running platform
    ILocalNotificationsPlatform* Platform() const { return platform.get(); }
    // Puts the module in place of the "LocalNotifications" stand-in of the start-up.
    static void InstallModuleBinding();

protected:
    void OnApplicationFocus(bool hasFocus) override;

private:
    static std::unique_ptr<ILocalNotificationsPlatform> CreatePlatform();
    void OnStartupPermission(bool granted);
    void UpdatePreferredHour();
    void UpdateRotationStart();
    void ClearAndSchedule();
    void ScheduleSeries();
    void ReportPermission(bool granted);

    std::string title;
    std::vector<std::string> messages;
    const std::array<int, 39> daysRange = MakeDays();
    const std::array<int, 3> hoursRange{13, 19, 20};
    int preferredHour = -1;
    std::unique_ptr<ILocalNotificationsPlatform> platform;
    LocalNotificationsData data;
    bool requestedReceivedRequestId = false;
    std::optional<LocalNotificationResponse> receivedNotification;
    bool hasPermission = false;
    ModuleStatus status = ModuleStatus::WaitingInitialization;

    static constexpr std::array<int, 39> MakeDays()
    {
        std::array<int, 39> days{};
        for (int i = 0; i < 39; ++i) days[i] = 2 * i + 1;
        return days;
    }
};

} // namespace korvet

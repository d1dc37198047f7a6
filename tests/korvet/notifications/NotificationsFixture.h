/*
 * Puts the reminders module in a world where its outside effects are recorded and its time is
 * fixed. The doubles write into storage held by the fixture, so a test can still read what
 * happened after one module instance has been destroyed and another made. SetUp clears leftovers
 * and then installs the doubles; a test calls Start or Fresh, moves now forward and calls again to
 * act out a later run.
 */
#pragma once

// A library test of the reminders: a recording back-end, recorded native questions and analytics,
// a fixed clock in a chosen time zone and a fixed random seed.

#include "engine/core/Random.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/modules/ServiceLocator.h"
#include "korvet/native/Native.h"
#include "korvet/native/NativePopups.h"
#include "korvet/notifications/INotificationsAnalytics.h"
#include "korvet/notifications/LocalNotifications.h"
#include "sdk/notifications/MobileNotifications.h"
#include "tests/korvet/support/LibraryTest.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace korvet::testing {

struct RecordingPlatform : ILocalNotificationsPlatform {
    struct Scheduled {
        int id;
        std::string title, text;
        TimeSpan inTime;
    };
    struct Log {
        std::vector<Scheduled> scheduled;
        int unscheduleAll = 0, lastReceivedAsks = 0, permissionAsks = 0, requests = 0;
        bool granted = true, requestGrants = true;
        std::optional<LocalNotificationResponse> received;
    };
    // Shared with the fixture, so platforms made one after another by the factory add to the same
    // record, and the record outlives them.
    std::shared_ptr<Log> log;
    explicit RecordingPlatform(std::shared_ptr<Log> l) : log(std::move(l)) {}
    std::optional<LocalNotificationResponse> GetLastReceivedNotification() override
    {
        ++log->lastReceivedAsks;
        return log->received;
    }
    void RequestNotificationPermission(PermissionCallback callback) override
    {
        ++log->requests;
        // The answer comes before this call returns. requestGrants is apart from granted, so a
        // test can begin without permission and still have the request accepted; asking leaves
        // granted as it was.
        if (callback) callback(log->requestGrants);
    }
    void ScheduleTestNotification(float) override {}
    void ScheduleNotification(int id, const std::string& title, const std::string& text, TimeSpan inTime) override
    {
        log->scheduled.push_back({id, title, text, inTime});
    }
    void UnscheduleAll() override
    {
        ++log->unscheduleAll;
        // Emptying the list keeps scheduled equal to what is still pending, while the counter
        // above remembers that a clearing took place.
        log->scheduled.clear();
    }
    void RemoveDeliveredNotifications() override {}
    void GetNotificationPermission(PermissionCallback callback) override
    {
        ++log->permissionAsks;
        if (callback) callback(log->granted);
    }
};

struct RecordingPopups : INativePopups {
    struct Asked {
        std::string title, message, preferred, second;
        NativeAction onPreferred;
    };
    // Not owned: it points at the fixture's vector, so the popups must be reset before the fixture
    // goes.
    std::vector<Asked>* questions;
    explicit RecordingPopups(std::vector<Asked>* q) : questions(q) {}
    void Notify(const std::string&, const std::string&, const std::string&, NativeAction) override {}
    // The question stays open until the test calls onPreferred itself. The action of the second
    // button is dropped, so just its caption can be checked.
    void Question(const std::string& title, const std::string& message, const std::string& preferred, NativeAction onPreferred,
                  const std::string& second, NativeAction) override
    {
        questions->push_back({title, message, preferred, second, std::move(onPreferred)});
    }
};

struct RecordingAnalytics : INotificationsAnalytics {
    std::vector<bool> permissions;
    std::vector<int> opened;
    void NotificationPermission(bool granted) override { permissions.push_back(granted); }
    void AppOpenedByNotification(int count) override { opened.push_back(count); }
};

class NotificationsTest : public LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        SetZone("UTC");
        // Has to come before the installs below, because it would remove the factory, popups and
        // analytics again.
        Reset();
        // Reads now at each call, so a test moves time by assigning to that field.
        DateTime::SetClockForTests([this] { return now; });
        engine::Random::SetSeed(20);
        Native::SetPlatform(Native::Platform::Android);
        LocalNotifications::SetPlatformFactoryForTests([this] { return std::make_unique<RecordingPlatform>(backend); });
        NativePopups::SetInstance(std::make_unique<RecordingPopups>(&questions));
        ServiceLocator<INotificationsAnalytics>::SetInstance(&analytics);
    }
    void TearDown() override
    {
        // Goes first, while the members are alive: the installed factory and popups refer to this
        // fixture's fields, and the service locator holds the address of analytics.
        Reset();
        LibraryTest::TearDown();
        // TZ belongs to the whole process, so a zone chosen by one test would otherwise reach the
        // next.
        SetZone("UTC");
    }
    static void Reset()
    {
        LocalNotifications::SetPlatformFactoryForTests(nullptr);
        LocalNotifications::ResetForTests();
        ServiceLocator<INotificationsAnalytics>::ResetForTests();
        NativePopups::ResetForTests();
        Native::ResetForTests();
        sdk::MobileNotifications::ResetForTests();
    }
    static void SetZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    // One start of the module in a fresh run (the record stays in the store).
    LocalNotifications& Start(std::vector<std::string> messages = {"m0", "m1", "m2", "m3", "m4"})
    {
        LocalNotifications& module = Fresh();
        module.Initialize("Solitaire", messages);
        return module;
    }
    // A module not yet initialized, as at the start of a run.
    LocalNotifications& Fresh()
    {
        if (LocalNotifications* old = LocalNotifications::UnsafeInstance()) {
            engine::Destroy(&old->GetGameObject());
            RunFrames(1);
        }
        LocalNotifications::ResetForTests();
        // Just the list is emptied. Counters, permission flags and the received response carry
        // over, so counts span several starts within one test.
        backend->scheduled.clear();
        return *LocalNotifications::Instance();
    }

    DateTime now = DateTime::Utc(2027, 1, 10, 9, 30);
    std::shared_ptr<RecordingPlatform::Log> backend = std::make_shared<RecordingPlatform::Log>();
    std::vector<RecordingPopups::Asked> questions;
    RecordingAnalytics analytics;
};

} // namespace korvet::testing

/*
 * Keeps the launch number and the played seconds in the saved analytics record and sends events as
 * they reach listed milestones. InjectDependencies handles a first launch, then leaves Launch to
 * run when the remote configuration is ready. Update gathers focused frame time and passes it on
 * in five-second steps through AddPlay to SetPlayedTime, which saves and reports only when a whole
 * minute is crossed. Counting goes on without a manager; only the sending stops.
 */
#include "korvet/analytics/PlaytimeTracker.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "korvet/analytics/AnalyticsData.h"
#include "korvet/analytics/AnalyticsTypes.h"
#include "korvet/analytics/ConfigReadyOnce.h"
#include "korvet/analytics/Manager.h"
#include "korvet/core/web/NetworkReachability.h"

#include <algorithm>

namespace korvet::analytics {

namespace {
constexpr const char* Group = "auto_tracker";

std::optional<PlaytimeTracker::Connection>& ConnectionOverride()
{
    static std::optional<PlaytimeTracker::Connection> connection;
    return connection;
}

const char* ConnectionName(PlaytimeTracker::Connection connection)
{
    switch (connection) {
    case PlaytimeTracker::Connection::Mobile: return "mobile";
    case PlaytimeTracker::Connection::Wifi: return "wifi";
    default: return "offline";
    }
}
} // namespace

// Launch 20 sends "kv_app_session_20", while launch 6 is not listed and sends nothing.
const StepIdLong PlaytimeTracker::EventAppSession{
    Group, "kv_app_session_{0}", {1, 2, 3, 4, 5, 10, 20, 30, 50, 100, 200, 300, 400, 500, 1000, 2000, 5000, 10000}};
const StepIdLong PlaytimeTracker::EventPlayedMinutes{Group, "kv_played_{0}_minutes", {1, 2, 3, 4, 5, 10, 30}};
const StepIdLong PlaytimeTracker::EventPlayedHours{Group, "kv_played_{0}_hours", {1, 2, 3, 4, 5, 10, 30, 50, 100, 500, 1000, 5000}};

std::optional<std::string> StepIdLong::Get(std::int64_t value) const
{
    if (std::find(possibleValues.begin(), possibleValues.end(), value) == possibleValues.end()) return std::nullopt;
    std::string name = idTemplate;
    if (const auto at = name.find("{0}"); at != std::string::npos) name.replace(at, 3, std::to_string(value));
    return name;
}

// The result tells whether the value is a milestone, not whether anything was sent: it is true
// even with a null manager.
bool StepIdLong::TrySend(Manager* manager, std::int64_t value) const
{
    const std::optional<std::string> name = Get(value);
    if (!name) return false;
    if (manager) manager->SendEvent(category, *name);
    return true;
}

PlaytimeTracker::Connection PlaytimeTracker::CurrentConnection()
{
    if (ConnectionOverride()) return *ConnectionOverride();
    return NetworkReachability::IsReachable() ? Connection::Wifi : Connection::Offline;
}

void PlaytimeTracker::SetConnectionForTests(std::optional<Connection> connection) { ConnectionOverride() = connection; }

void PlaytimeTracker::InjectDependencies(Manager* given, IRemoteConfigSystem* remote)
{
    manager = given;
    remoteConfigSystem = remote;
    // Must come before ConfigReadyOnce, which may call Launch immediately and so count and save
    // the launch before the first-launch reset.
    if (Data::Get().FirstLaunch) FirstLaunch();
    ConfigReadyOnce(remoteConfigSystem, alive, [this] { Launch(); });
}

void PlaytimeTracker::FirstLaunch()
{
    Data::Get().FirstLaunch = false;
    Data::Save();
    Data::Get().PlayedSeconds = 0;
}

void PlaytimeTracker::Launch()
{
    Data& data = Data::Get();
    ++data.LaunchNumber;
    // Saved before the manager check, so the launch is counted even when it cannot be reported.
    Data::Save();
    if (!manager) return;
    const Connection connection = CurrentConnection();
    manager->SendEvent(Group, "kv_app_launch",
                       {Parameter("internet", ConnectionName(connection)), Parameter("number", std::int64_t{data.LaunchNumber})});
    if (Config::SendDuplicatedSingleEvents) {
        manager->SendEvent(Group, std::string("kv_app_launch_internet_") + ConnectionName(connection));
        EventAppSession.TrySend(manager, data.LaunchNumber);
    }
}

void PlaytimeTracker::Update()
{
    if (!engine::Application::IsFocused()) return;
    // The cap keeps one long frame, such as after a stall, from counting as play: a 40-second
    // frame adds one second.
    playtimeInSeconds += std::min(engine::Time::UnscaledDeltaTime(), limitDeltaTime);
    if (playtimeInSeconds > static_cast<float>(playtimeSendIntervalInSeconds)) {
        // Subtracting instead of zeroing keeps the remainder, so 5.3 leaves 0.3. One step per
        // frame is enough, since a frame adds at most one second.
        playtimeInSeconds -= static_cast<float>(playtimeSendIntervalInSeconds);
        AddPlay();
    }
}

void PlaytimeTracker::AddPlay() { SetPlayedTime(Data::Get().PlayedSeconds + playtimeSendIntervalInSeconds); }

void PlaytimeTracker::SetPlayedTime(std::int64_t seconds)
{
    Data& data = Data::Get();
    const std::int64_t old = data.PlayedSeconds;
    data.PlayedSeconds = seconds;
    // Going from 50 to 55 seconds stays in minute 0 and only updates memory; 55 to 60 enters
    // minute 1, so it saves and reports.
    if (old / 60 == seconds / 60) return;
    Data::Save();
    if (!manager) return;
    const std::int64_t minutes = seconds / 60;
    manager->SetUserProperty("kv_played_minutes", std::to_string(minutes));
    if (Config::SendDuplicatedSingleEvents) {
        EventPlayedMinutes.TrySend(manager, minutes);
        // An hour boundary is also a minute boundary, so the early return above cannot hide one.
        // From 3595 to 3600, minute 60 is not listed, but "kv_played_1_hours" is sent.
        if (old / 3600 != seconds / 3600) EventPlayedHours.TrySend(manager, seconds / 3600);
    }
}

// Stores the seconds gathered since the last whole minute, which SetPlayedTime has kept only in
// memory.
void PlaytimeTracker::OnApplicationQuit() { Data::Save(); }

} // namespace korvet::analytics

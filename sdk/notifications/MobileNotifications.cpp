/*
 * Records scheduled phone notifications instead of delivering them, and keeps the pending ones in
 * a JSON file so that a later run can pick them up. Before the pending list is used, Load reads
 * the file once per data directory; a change to the list is then written back by Save and noted in
 * the outbox. The notification that opened the run is resolved to a copy of its texts, which has
 * to happen before the list changes. All state sits in one static object without a lock, so calls
 * must come from one thread.
 */
#include "sdk/notifications/MobileNotifications.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace sdk {

namespace {

constexpr const char* Service = "notifications";

struct State {
    bool loaded = false;
    // Path the list was read from. When the data directory changes, Load finds a different path
    // here and reads again.
    std::filesystem::path loadedFrom;
    // Saved together with the list, so that ids go on rising across runs.
    int nextId = 1;
    std::vector<MobileNotifications::Notification> pending;
    std::vector<MobileNotifications::Channel> channels;
    std::optional<int> openedFrom;
    std::optional<MobileNotifications::Intent> intent;   // resolved from the pending list before it changes
    std::optional<bool> permissionOverride;
    std::optional<bool> authorization;   // iOS: none until asked
};

State& S()
{
    static State state;
    return state;
}

// Empty when there is no data directory; Load and Save then leave the disk alone and the list
// lives in memory only.
std::filesystem::path StateFile()
{
    const std::filesystem::path& root = engine::Application::PersistentDataPath();
    return root.empty() ? std::filesystem::path() : root / "platform" / "notifications.json";
}

// Copies the title and text of the notification that opened the run. It does nothing without such
// an id or once an intent exists, so the first result survives later cancels. An id that is not in
// the list still gives an intent, with empty texts.
void ResolveIntent()
{
    State& s = S();
    if (!s.openedFrom || s.intent) return;
    MobileNotifications::Intent intent{*s.openedFrom, {}, {}};
    for (const MobileNotifications::Notification& n : s.pending)
        if (n.id == intent.id) {
            intent.title = n.title;
            intent.text = n.text;
        }
    s.intent = intent;
}

// The pending list of an earlier run; a file that cannot be read counts as none.
void Load()
{
    State& s = S();
    const std::filesystem::path file = StateFile();
    if (s.loaded && s.loadedFrom == file) return;
    // Set before reading, so that a missing or damaged file is not tried again on the next call.
    s.loaded = true;
    s.loadedFrom = file;
    s.pending.clear();
    s.nextId = 1;
    // Each exit from here on resolves the intent, because the caller may change the list as soon
    // as Load returns.
    if (file.empty()) return ResolveIntent();
    std::ifstream in(file);
    if (!in) return ResolveIntent();
    try {
        const nlohmann::json json = nlohmann::json::parse(in);
        // Ids start at 1, so a stored zero or negative number becomes 1.
        s.nextId = std::max(1, json.at("nextId").get<int>());
        for (const nlohmann::json& item : json.at("pending")) {
            MobileNotifications::Notification n;
            n.id = item.at("id").get<int>();
            n.channel = item.at("channel").get<std::string>();
            n.title = item.at("title").get<std::string>();
            n.text = item.at("text").get<std::string>();
            n.fireTimeUnix = item.at("fireTimeUnix").get<std::int64_t>();
            s.pending.push_back(std::move(n));
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("notifications: the pending list cannot be read (") + e.what() + "); starting empty");
        // Entries read before the error are dropped as well, so no half-read list remains.
        s.pending.clear();
        s.nextId = 1;
    }
    ResolveIntent();
}

// Writes the whole list to a temporary file and renames it over the old one, so that a failed open
// leaves the old list in place. The icons are not written; a notification read back from the file
// has them empty.
void Save()
{
    const std::filesystem::path file = StateFile();
    if (file.empty()) return;
    nlohmann::json pending = nlohmann::json::array();
    for (const auto& n : S().pending)
        pending.push_back({{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"text", n.text}, {"fireTimeUnix", n.fireTimeUnix}});
    const nlohmann::json json = {{"nextId", S().nextId}, {"pending", pending}};
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The stream lives only in this block: its end flushes and closes the file before the
        // rename below.
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return;
        out << json.dump() << '\n';
    }
    std::filesystem::rename(temporary, file, error);
    if (error) engine::Log::Warning("notifications: the pending list cannot be written: " + error.message());
}

// For example, 0 gives "1970-01-01T00:00:00Z": 20 characters, which fit the buffer with their
// terminator.
std::string UtcText(std::int64_t unixSeconds)
{
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace

void MobileNotifications::RegisterNotificationChannel(const Channel& channel)
{
    auto& channels = S().channels;
    // A known id is replaced in its place, so an id occurs once in the list. Channels are not
    // saved and have to be registered again in each run.
    const auto it = std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    if (it != channels.end()) *it = channel;
    else channels.push_back(channel);
    OutboxLog::Write(Service, "RegisterNotificationChannel",
                     {{"id", channel.id}, {"name", channel.name}, {"description", channel.description}, {"importance", channel.importance}});
}

int MobileNotifications::SendNotification(const Notification& notification, const std::string& fireTimeLocal)
{
    Load();
    State& s = S();
    Notification stored = notification;
    // The id in the caller's notification is ignored. With nextId at 7 this one gets 7, and Save
    // stores 8 for the next.
    stored.id = s.nextId++;
    s.pending.push_back(stored);
    Save();
    OutboxLog::Write(Service, "SendNotification",
                     {{"id", stored.id}, {"channel", stored.channel}, {"title", stored.title}, {"text", stored.text},
                      {"smallIcon", stored.smallIcon}, {"largeIcon", stored.largeIcon},
                      {"fireTimeUtc", UtcText(stored.fireTimeUnix)}, {"fireTimeLocal", fireTimeLocal}});
    return stored.id;
}

void MobileNotifications::CancelAllScheduledNotifications()
{
    Load();
    S().pending.clear();
    Save();
    OutboxLog::Write(Service, "CancelAllScheduledNotifications", nlohmann::json::object());
}

void MobileNotifications::CancelAllDisplayedNotifications()
{
    OutboxLog::Write(Service, "CancelAllDisplayedNotifications", nlohmann::json::object());
}

// An unknown id removes nothing, yet the list is still saved and the call still recorded.
void MobileNotifications::CancelNotification(int id)
{
    Load();
    auto& pending = S().pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const Notification& n) { return n.id == id; }), pending.end());
    Save();
    OutboxLog::Write(Service, "CancelNotification", {{"id", id}});
}

// Empty when no opening id was set. Otherwise the texts are those found when the intent was
// resolved, even if the notification has been cancelled since.
std::optional<MobileNotifications::Intent> MobileNotifications::GetLastNotificationIntent()
{
    Load();
    ResolveIntent();
    return S().intent;
}

bool MobileNotifications::PermissionGranted()
{
    // The test setting wins over the environment. An unset variable, or a value other than
    // "denied", grants permission.
    if (S().permissionOverride) return *S().permissionOverride;
    const char* value = std::getenv("KV_NOTIFICATIONS");
    return !(value && std::string(value) == "denied");
}

bool MobileNotifications::IsAuthorized()
{
    return S().authorization.value_or(false);
}

bool MobileNotifications::RequestAuthorization()
{
    State& s = S();
    // The first answer is kept, so a later change of the environment or the test setting has no
    // effect until ResetForTests.
    if (!s.authorization) s.authorization = PermissionGranted();
    OutboxLog::Write(Service, "RequestAuthorization", {{"granted", *s.authorization}});
    return *s.authorization;
}

void MobileNotifications::SetOpenedFromNotification(std::optional<int> id)
{
    S().openedFrom = id;
    // The old intent has to go first, since ResolveIntent keeps an existing one. If the list has
    // not been read yet, Load does the resolving later.
    S().intent.reset();
    if (S().loaded) ResolveIntent();
}
void MobileNotifications::SetPermissionForTests(std::optional<bool> granted) { S().permissionOverride = granted; }

std::vector<MobileNotifications::Notification> MobileNotifications::Pending()
{
    Load();
    return S().pending;
}

std::vector<MobileNotifications::Channel> MobileNotifications::Channels() { return S().channels; }

// Clears memory only. The file stays, and the next Load reads it again.
void MobileNotifications::ResetForTests() { S() = State(); }

} // namespace sdk

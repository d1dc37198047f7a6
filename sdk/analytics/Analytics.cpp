#include "sdk/analytics/Analytics.h"

#include "sdk/common/OutboxLog.h"

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
std::vector<Analytics::LoggedEvent> events;
} // namespace

void Analytics::LogEvent(const std::string& name) { LogEvent(name, nlohmann::json::object()); }

void Analytics::LogEvent(const std::string& name, const nlohmann::json& parameters)
{
    const nlohmann::json fields = parameters.is_object() ? parameters : nlohmann::json::object();
    {
        std::lock_guard lock(mutex);
        events.push_back({name, fields});
    }
    OutboxLog::Write("analytics", "logEvent", {{"name", name}, {"parameters", fields}});
}

std::vector<Analytics::LoggedEvent> Analytics::Events()
{
    std::lock_guard lock(mutex);
    return events;
}

void Analytics::ResetForTests()
{
    std::lock_guard lock(mutex);
    events.clear();
}

} // namespace sdk

/*
 * Setters and event calls funnel into one helper, which throws first if a test scripted that, then
 * drops the call while collection is off, then stores it and writes its outbox line. The logging
 * forms taking a bare name or a JSON object build a parameter list and go through the form that
 * takes one. A single mutex guards events, records and scripted failures, and readers get copies.
 */
#include "sdk/analytics/Analytics.h"

#include "sdk/common/OutboxLog.h"
#include "sdk/platform/AnalyticsCollection.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace sdk {

namespace {
std::mutex mutex;
std::vector<Analytics::LoggedEvent> events;
std::vector<Analytics::Record> records;
std::vector<std::string> throwing;

nlohmann::json ValueJson(const Analytics::Parameter& parameter)
{
    return std::visit([](const auto& value) { return nlohmann::json(value); }, parameter.value);
}

// Throws when a test asked this call to fail; then nothing is recorded.
void ThrowIfScripted(const std::string& call)
{
    std::lock_guard lock(mutex);
    auto it = std::find(throwing.begin(), throwing.end(), call);
    if (it == throwing.end()) return;
    // One entry is spent per throw, so scripting the same call twice makes it fail twice.
    throwing.erase(it);
    throw std::runtime_error("analytics stand-in: " + call + " failed");
}

// Records the call and writes its outbox line; nothing while collection is off.
void Collect(const std::string& call, nlohmann::json fields, const Analytics::LoggedEvent* event = nullptr)
{
    // Runs before the collection check, so a scripted failure fires even while collection is off.
    ThrowIfScripted(call);
    if (!AnalyticsCollection::IsEnabled()) return;
    {
        std::lock_guard lock(mutex);
        records.push_back({call, fields});
        if (event) events.push_back(*event);
    }
    OutboxLog::Write("analytics", call, fields);
}
} // namespace

void Analytics::SetUserProperty(const std::string& name, const std::string& value)
{
    Collect("setUserProperty", {{"name", name}, {"value", value}});
}

void Analytics::SetUserId(const std::optional<std::string>& id)
{
    // A missing id becomes JSON null, so clearing the id still leaves a record.
    Collect("setUserId", {{"id", id ? nlohmann::json(*id) : nlohmann::json()}});
}

void Analytics::SetSessionTimeoutDuration(std::chrono::seconds duration)
{
    Collect("setSessionTimeoutDuration", {{"seconds", duration.count()}});
}

void Analytics::LogEvent(const std::string& name) { LogEventWithParameters(name, {}); }

void Analytics::LogEventWithParameters(const std::string& name, const std::vector<Parameter>& parameters)
{
    LoggedEvent event{name, nlohmann::json::object(), parameters};
    nlohmann::json list = nlohmann::json::array();
    for (const Parameter& parameter : parameters) {
        const nlohmann::json value = ValueJson(parameter);
        // For a repeated name the look-up object keeps the first value while the list keeps both:
        // a=1 then a=2 gives {"a":1} and two list entries.
        if (!event.parameters.contains(parameter.name)) event.parameters[parameter.name] = value;
        list.push_back({{"name", parameter.name}, {"value", value}});
    }
    Collect("logEvent", {{"name", name}, {"parameters", list}}, &event);
}

void Analytics::LogEvent(const std::string& name, const nlohmann::json& parameters)
{
    std::vector<Parameter> list;
    // Any JSON other than an object logs the event with no parameters.
    if (parameters.is_object()) {
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            const nlohmann::json& value = it.value();
            // Integers are tested first because is_number() accepts them too: 3 stays an integer,
            // 3.5 becomes a double. Booleans, arrays and objects go as their JSON text, and nulls
            // are dropped.
            if (value.is_number_integer()) list.push_back({it.key(), value.get<std::int64_t>()});
            else if (value.is_number()) list.push_back({it.key(), value.get<double>()});
            else if (value.is_string()) list.push_back({it.key(), value.get<std::string>()});
            else if (!value.is_null()) list.push_back({it.key(), value.dump()});
        }
    }
    LogEventWithParameters(name, list);
}

std::vector<Analytics::LoggedEvent> Analytics::Events()
{
    std::lock_guard lock(mutex);
    return events;
}

std::vector<Analytics::Record> Analytics::Records()
{
    std::lock_guard lock(mutex);
    return records;
}

void Analytics::ThrowOnNextCall(const std::string& call)
{
    std::lock_guard lock(mutex);
    throwing.push_back(call);
}

void Analytics::ResetForTests()
{
    std::lock_guard lock(mutex);
    events.clear();
    records.clear();
    throwing.clear();
}

} // namespace sdk

#pragma once

// Stand-in of the analytics SDK: user properties, the user id, the session timeout and event
// logging. Each call is recorded in order and written as one line to the "analytics" outbox, e.g.
// {"call":"logEvent","name":"kv_game","parameters":[{"name":"event","value":"win"}]} (integers
// stay JSON integers). While collection is off (sdk::AnalyticsCollection) a call records and writes
// nothing, as the real SDK collects nothing. Tests can make the next call of a kind throw. Any thread.

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

class Analytics {
public:
    // One event parameter as the SDK takes it.
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t, double> value;
    };
    struct LoggedEvent {
        std::string name;
        nlohmann::json parameters;   // an object by name, for look-ups; empty without parameters
        std::vector<Parameter> ordered;   // the parameters in the order given
    };
    struct Record {
        std::string call;      // "logEvent", "setUserProperty", "setUserId", "setSessionTimeoutDuration"
        nlohmann::json fields; // what the outbox line carries besides the call
    };

    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::optional<std::string>& id);   // none clears it
    static void SetSessionTimeoutDuration(std::chrono::seconds duration);
    static void LogEvent(const std::string& name);
    static void LogEventWithParameters(const std::string& name, const std::vector<Parameter>& parameters);
    // A JSON object's members as parameters, in the object's order.
    static void LogEvent(const std::string& name, const nlohmann::json& parameters);

    // ---- Tests ---------------------------------------------------------------------------------
    static std::vector<LoggedEvent> Events();
    static std::vector<Record> Records();   // every call that was collected, in order
    // The next call of that kind ("logEvent", "setUserProperty", ...) throws std::runtime_error.
    static void ThrowOnNextCall(const std::string& call);
    static void ResetForTests();
};

} // namespace sdk

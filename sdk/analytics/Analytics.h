#pragma once

// Stand-in of the analytics SDK's event logging: every event is recorded in order and written to
// the "analytics" outbox as {"call": "logEvent", "name": ..., "parameters": {...}}. Any thread.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sdk {

class Analytics {
public:
    struct LoggedEvent {
        std::string name;
        nlohmann::json parameters;   // an object; empty without parameters
    };

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const nlohmann::json& parameters);

    static std::vector<LoggedEvent> Events();   // tests
    static void ResetForTests();
};

} // namespace sdk

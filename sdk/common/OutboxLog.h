#pragma once

// Where the stand-ins of outside services put what the real service would send: one JSON object
// per line in "<data directory>/outbox/<service>.jsonl", so a person can see it. Nothing is written
// while the program has no data directory (unit tests). Any thread.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string_view>

namespace sdk {

class OutboxLog {
public:
    // Appends {"service": ..., "call": ..., "time": <unix seconds>, ...fields} as one line.
    static void Write(std::string_view service, std::string_view call, const nlohmann::json& fields);
    static std::filesystem::path FileFor(std::string_view service);   // empty without a data directory
};

} // namespace sdk

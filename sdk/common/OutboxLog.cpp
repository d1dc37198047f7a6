/*
 * Appends one JSON object per call to a file chosen by service name, opening the file anew each
 * time. Write takes its path from FileFor and stops at once if that is empty. One mutex covers all
 * services, so lines from different threads never mix.
 */
#include "sdk/common/OutboxLog.h"

#include "engine/core/Application.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <mutex>

namespace sdk {

namespace {
std::mutex writeMutex;
}

std::filesystem::path OutboxLog::FileFor(std::string_view service)
{
    const auto& root = engine::Application::PersistentDataPath();
    if (root.empty()) return {};
    return root / "outbox" / (std::string(service) + ".jsonl");
}

void OutboxLog::Write(std::string_view service, std::string_view call, const nlohmann::json& fields)
{
    const auto file = FileFor(service);
    if (file.empty()) return;
    nlohmann::json line = nlohmann::json::object();
    line["service"] = std::string(service);
    line["call"] = std::string(call);
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Merged last, so a field called "time" would replace the stamp. Anything but an object adds
    // nothing.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    std::lock_guard lock(writeMutex);
    // With an error code a failed creation does not throw; if the file then cannot be opened, the
    // line is dropped.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::app);
    if (out) out << line.dump() << '\n';
}

} // namespace sdk

/*
 * Holds the auto-logging switch and the history of values it was set to, both guarded by one
 * mutex.
 */
#include "sdk/social/SocialSdk.h"

#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
bool autoLog = false;
std::vector<bool> changes;
} // namespace

void SocialSdk::SetAutoLogAppEventsEnabled(bool enabled)
{
    {
        // One lock covers both updates, so the last history entry matches the switch. The block
        // ends before the outbox write, which runs without the lock.
        std::lock_guard lock(mutex);
        autoLog = enabled;
        changes.push_back(enabled);
    }
    OutboxLog::Write("social", "setAutoLogAppEventsEnabled", {{"enabled", enabled}});
}

bool SocialSdk::AutoLogAppEventsEnabled()
{
    std::lock_guard lock(mutex);
    return autoLog;
}

std::vector<bool> SocialSdk::Changes()
{
    std::lock_guard lock(mutex);
    return changes;
}

void SocialSdk::ResetForTests()
{
    std::lock_guard lock(mutex);
    autoLog = false;
    changes.clear();
}

} // namespace sdk

/*
 * Keeps the analytics collection switch and the history of values it was given, both behind one
 * mutex so that threads can share them.
 */
#include "sdk/platform/AnalyticsCollection.h"

#include "sdk/common/OutboxLog.h"

#include <nlohmann/json.hpp>

#include <mutex>

namespace sdk {

namespace {
std::mutex mutex;
bool collectionEnabled = false;
std::vector<bool> collectionChanges;
} // namespace

void AnalyticsCollection::SetAnalyticsCollectionEnabled(bool enabled)
{
    {
        std::lock_guard lock(mutex);
        collectionEnabled = enabled;
        // Setting the same value twice adds two entries.
        collectionChanges.push_back(enabled);
    }
    // Runs after the lock is released, so the outbox is never entered with the mutex held.
    OutboxLog::Write("analytics", "setAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

bool AnalyticsCollection::IsEnabled()
{
    std::lock_guard lock(mutex);
    return collectionEnabled;
}

std::vector<bool> AnalyticsCollection::Changes()
{
    std::lock_guard lock(mutex);
    return collectionChanges;
}

void AnalyticsCollection::ResetForTests()
{
    std::lock_guard lock(mutex);
    collectionEnabled = false;
    collectionChanges.clear();
}

} // namespace sdk
